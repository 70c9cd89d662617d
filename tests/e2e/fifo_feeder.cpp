#include "tests/e2e/fifo_feeder.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <thread>

void FeedFifo(const std::string& fifo, const std::vector<std::string>& texts,
              const std::function<void(int pass)>& at_open, const std::atomic<bool>& stop) {
  // inotify tells when the program has closed the FIFO after a pass.
  const int watch = inotify_init1(IN_CLOEXEC);
  inotify_add_watch(watch, fifo.c_str(), IN_CLOSE_NOWRITE);
  for (size_t pass = 0; pass < texts.size() && !stop; ++pass) {
    int fd;
    // Opening for writing fails until a reader has the FIFO open.
    while ((fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 && !stop) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (fd < 0) break;
    if (at_open) at_open(static_cast<int>(pass) + 1);
    fcntl(fd, F_SETFL, 0);
    (void)!write(fd, texts[pass].data(), texts[pass].size());
    close(fd);
    pollfd closed = {watch, POLLIN, 0};
    while (pass + 1 < texts.size() && !stop && poll(&closed, 1, 10) == 0) {
    }
    char events[4096];
    if (closed.revents & POLLIN) (void)!read(watch, events, sizeof events);
  }
  close(watch);
}
