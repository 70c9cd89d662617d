#include "platform/process.h"

#include <errno.h>
#include <fcntl.h>

void OpenClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free number is fd itself, since every lower one is open by now.
    while (open("/dev/null", O_RDWR) < 0 && errno == EINTR) {
    }
  }
}

bool SystemCommandTail(std::string&, std::string&) { return false; }
