/*
 * Sets up, in the test's own process or in a child about to become the program, conditions that a
 * run normally doesn't meet: locked files, read-only or full file systems, slow input. The two
 * functions that return a callable do no system work until it is called, and then act on the
 * process that calls it. The two mount types act at once in their constructor, and record whether
 * it worked so that the destructor unmounts only what was mounted. The remaining functions find
 * out what the machine permits, or look for a started process in /proc.
 */
#include "tests/e2e/system_faults.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/run_program.h"
#include "tests/scratch_files.h"

namespace {

// Only system calls: this runs in a child of a test that may have threads.
bool MountReadOnlyHere(const char* directory) {
  // Private from the root down, so that nothing mounted here reaches the parent's namespace.
  return unshare(CLONE_NEWNS) == 0 &&
         mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount(directory, directory, nullptr, MS_BIND, nullptr) == 0 &&
         mount(nullptr, directory, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

}  // namespace

int HoldLocked(const std::string& path, short type) {
  const int fd = open(path.c_str(), (type == F_WRLCK ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  // Zeroed, so l_start and l_len are 0: from the first byte to the end, however far the file
  // grows.
  struct flock whole {};
  whole.l_type = type;
  whole.l_whence = SEEK_SET;
  // An open file description lock conflicts even with other descriptors of this same process, and
  // lasts until the last copy of fd is closed. F_OFD_SETLK fails at once instead of waiting.
  if (fd >= 0 && fcntl(fd, F_OFD_SETLK, &whole) == 0) return fd;
  if (fd >= 0) close(fd);
  return -1;
}

bool ReadOnlyMountsWork() {
  static const bool works = [] {
    const std::string directory = ScratchDirectory();
    const std::string probe = directory + "/probe";
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
      const bool refused = MountReadOnlyHere(directory.c_str()) &&
                           open(probe.c_str(), O_WRONLY | O_CREAT, 0600) < 0 && errno == EROFS;
      // _exit, so that the child neither runs the test's exit handlers nor flushes its copied
      // buffers.
      _exit(refused ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The mount must not have been seen outside the child.
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT, 0600);
    if (fd >= 0) close(fd);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && fd >= 0;
  }();
  return works;
}

std::function<bool()> MountReadOnly(const std::string& directory) {
  return [directory] { return MountReadOnlyHere(directory.c_str()); };
}

SharedReadOnlyMount::SharedReadOnlyMount(const std::string& directory) : path(directory) {
  mounted = mount(directory.c_str(), directory.c_str(), nullptr, MS_BIND, nullptr) == 0;
  // A bind mount ignores MS_RDONLY when it is made; only a remount applies it.
  if (mounted &&
      mount(nullptr, directory.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
    umount2(directory.c_str(), MNT_DETACH);
    mounted = false;
  }
}

SharedReadOnlyMount::~SharedReadOnlyMount() {
  if (mounted) umount2(path.c_str(), MNT_DETACH);
}

SmallDisk::SmallDisk(size_t bytes) {
  const std::string directory = ScratchDirectory();
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (mount("tmpfs", directory.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0) {
    path = directory;
  }
}

SmallDisk::~SmallDisk() {
  if (!path.empty()) umount2(path.c_str(), MNT_DETACH);
}

std::function<bool()> FeedStandardInput(const std::string& bytes) {
  return [bytes] {
    int ends[2];
    if (pipe(ends) != 0) return false;
    const pid_t feeder = fork();
    if (feeder < 0) return false;
    if (feeder == 0) {
      close(ends[0]);
      constexpr size_t kFew = 7;  // never a whole line, never a whole chunk of the reader
      for (size_t at = 0; at < bytes.size(); at += kFew) {
        // 16 bytes go out as 7, 7 and 2.
        if (write(ends[1], bytes.data() + at, std::min(kFew, bytes.size() - at)) < 0) _exit(1);
      }
      _exit(0);
    }
    // While a write end stayed open here, the reader would never see the end of its input.
    close(ends[1]);
    const bool moved = dup2(ends[0], 0) == 0;
    close(ends[0]);
    return moved;
  };
}

bool StraceWorks() {
  static const bool works = system("strace -qq -o /dev/null true >/dev/null 2>&1") == 0;
  return works;
}

std::vector<std::string> Strace(const std::vector<std::string>& options) {
  std::vector<std::string> under = {"/usr/bin/strace", "-qq"};
  under.insert(under.end(), options.begin(), options.end());
  return under;
}

pid_t ProgramStartedBy(pid_t pid) {
  const std::string children = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    std::istringstream listed(ReadFileBytes(children));
    for (pid_t child; listed >> child;) {
      // A child that has forked but not yet called exec still bears its parent's name, so it is
      // passed over and looked at again in the next round.
      if (ReadFileBytes("/proc/" + std::to_string(child) + "/comm") == "recflip\n") return child;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return 0;
}
