#include "platform/file_primitives.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "failure/error_messages.h"
#include "platform/file_names_posix.h"

namespace {

int Fd(SystemFile file) { return static_cast<int>(file); }

// 0 for a call that succeeded, kInterrupted for one that a signal interrupted, else its errno.
template <typename Call>
int Answer(Call call) {
  if (call() >= 0) return 0;
  return errno == EINTR ? kInterrupted : errno;
}

}  // namespace

// How often a new file's name is looked up again when another program made it meanwhile.
constexpr int kCreateAttempts = 3;

Opened SystemOpen(FileName name, OpenWay way) {
  if (IsBadFileName(name.name)) return {.error = -kBadFileName};
  for (int attempt = 1;; ++attempt) {
    const FoundName& found = LookUpName(name);
    if (found.error != 0) return {.error = found.error, .in_lookup = true};
    if (found.planted) return {.error = -kPathFileAccessError};
    if (!found.directories_found) return {.error = -kPathNotFound};
    const JudgedEntry& judged = JudgedLastEntry(name);
    // A name that matched nothing is made by this open, or by nobody: never through a link, and
    // never into an entry that another program made after the lookup.
    const bool creating = way != OpenWay::kReadExisting && !found.last_found;
    int flags = way == OpenWay::kReadExisting    ? O_RDONLY
                : way == OpenWay::kWriteCreating ? O_WRONLY | O_CREAT
                                                 : O_RDWR | O_CREAT;
    if (creating) flags |= O_EXCL | O_NOFOLLOW;
    if (judged.judged && !judged.link) flags |= O_NOFOLLOW;
    int fd = -1;
    const int err = Answer([&] { return fd = open(found.path.c_str(), flags | O_CLOEXEC, 0666); });
    if (creating && err == EEXIST) {
      // Looked up afresh, what is there now is opened by the rules of any entry found: a plant
      // under a spelling not typed is refused, another run's new file is opened (and locked).
      ForgetNames();
      if (attempt < kCreateAttempts) continue;
      return {.error = -kPathFileAccessError};
    }
    // The judged entry became a link after the lookup.
    if (err == ELOOP && judged.judged && !judged.link) return {.error = -kPathFileAccessError};
    if (err != 0) return {.error = err};
    if (judged.judged) {
      const EntryStatus opened = StatEntry(fd, "", true);
      if (opened.error != 0 || !IsTheJudgedFile(judged, opened)) {
        close(fd);
        return {.error = opened.error != 0 ? opened.error : -kPathFileAccessError};
      }
    }
    // A name that matched nothing has just been created.
    return {.file = fd, .created = creating};
  }
}

// A whole-file lock on the open file description, so that it holds for this open alone and goes
// with its close.
int SystemLock(SystemFile file, bool exclusive) {
  struct flock whole {};
  whole.l_type = exclusive ? F_WRLCK : F_RDLCK;
  whole.l_whence = SEEK_SET;  // start 0, length 0: the whole file, however it grows
  return Answer([&] { return fcntl(Fd(file), F_OFD_SETLKW, &whole); });
}

int SystemDescribe(SystemFile file, FileFacts& facts) {
  struct stat info;
  if (const int err = Answer([&] { return fstat(Fd(file), &info); }); err != 0) return err;
  facts.regular = S_ISREG(info.st_mode);
  facts.size = facts.regular ? info.st_size : 0;
  return 0;
}

int SystemRead(SystemFile file, int64_t offset, std::span<char> into, size_t& got) {
  ssize_t n = 0;
  const int err = Answer([&] {
    return n = offset == kInOrder ? read(Fd(file), into.data(), into.size())
                                  : pread(Fd(file), into.data(), into.size(), offset);
  });
  got = err == 0 ? static_cast<size_t>(n) : 0;
  return err;
}

int SystemWrite(SystemFile file, int64_t offset, std::string_view bytes, size_t& put) {
  ssize_t n = 0;
  const int err = Answer([&] {
    return n = offset == kInOrder ? write(Fd(file), bytes.data(), bytes.size())
                                  : pwrite(Fd(file), bytes.data(), bytes.size(), offset);
  });
  put = err == 0 ? static_cast<size_t>(n) : 0;
  return err;
}

int SystemReserve(SystemFile file, int64_t size) {
  const int err = Answer([&] { return fallocate(Fd(file), FALLOC_FL_KEEP_SIZE, 0, size); });
  const bool cannot = err == EOPNOTSUPP || err == ENOSYS || err == ESPIPE || err == ENODEV;
  return cannot ? kCannotReserve : err;
}

int SystemSizeLimit(int64_t& most) {
  struct rlimit limit;
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return errno;
  const bool none = limit.rlim_cur == RLIM_INFINITY ||
                    limit.rlim_cur > static_cast<rlim_t>(std::numeric_limits<int64_t>::max());
  most = none ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(limit.rlim_cur);
  return 0;
}

int SystemFreeSpace(SystemFile file, int64_t& bytes) {
  struct statvfs disk;
  if (const int err = Answer([&] { return fstatvfs(Fd(file), &disk); }); err != 0) return err;
  bytes = static_cast<int64_t>(disk.f_bavail) * static_cast<int64_t>(disk.f_frsize);
  return 0;
}

int SystemCut(SystemFile file, int64_t size) {
  return Answer([&] { return ftruncate(Fd(file), size); });
}

int SystemDuplicate(SystemFile file, SystemFile& copy) {
  int fd = -1;
  const int err = Answer([&] { return fd = fcntl(Fd(file), F_DUPFD_CLOEXEC, 0); });
  copy = fd;
  return err;
}

// Linux releases the descriptor even when close is interrupted, so it is never made again.
int SystemClose(SystemFile file) {
  if (close(Fd(file)) != 0 && errno != EINTR) return errno;
  return 0;
}

int AccessDeniedCode() { return EACCES; }

int NoRoomCode() { return ENOSPC; }

int TooLargeCode() { return EFBIG; }

bool IsWriteRefusal(int code) { return code == EACCES || code == EPERM; }
