#include "platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <optional>

#include "failure/error_messages.h"
#include "failure/program_end.h"
#include "platform/file_errors.h"
#include "platform/file_names.h"
#include "platform/signals.h"

namespace {

struct OpenFileState {
  int fd = -1;
  bool read_only = false;  // a kReadWriteCreate file that may not be written
  bool described = false;  // whether regular has been asked of the system
  bool regular = true;
};

OpenFileState TheOpenFile;

// What an unfinished append needs to be put back. A signal handler reads it: everything is set
// before armed, and armed is cleared before the descriptor goes.
struct AppendUndo {
  volatile sig_atomic_t armed = 0;
  volatile sig_atomic_t fd = -1;
  int64_t old_size = 0;
  int64_t kept_at = 0;
  char kept[96];
  size_t kept_size = 0;
};

AppendUndo Unfinished;

int OpenRetrying(const std::string& path, int flags) {
  for (;;) {
    const int fd = open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EINTR) return fd;
    RedrawAfterContinue();  // a FIFO's open waits for its other end
  }
}

// A whole-file lock on the open file description, so that it holds for this open alone and goes
// with its close; waits while another run holds a lock that conflicts. 0, or the errno.
int LockWholeFile(int fd, short type) {
  struct flock whole {};
  whole.l_type = type;
  whole.l_whence = SEEK_SET;  // start 0, length 0: the whole file, however it grows
  for (;;) {
    if (fcntl(fd, F_OFD_SETLKW, &whole) == 0) return 0;
    if (errno != EINTR) return errno;
    RedrawAfterContinue();
  }
}

// Writes every byte, at offset or else in order; 0 when done, else the errno of the failure.
int WriteFully(int fd, const char* bytes, size_t size, std::optional<int64_t> offset) {
  while (size > 0) {
    const ssize_t n = offset ? pwrite(fd, bytes, size, *offset) : write(fd, bytes, size);
    if (n < 0 && errno == EINTR) {
      RedrawAfterContinue();  // a FIFO waits for its reader
      continue;
    }
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;  // nothing taken: no room
    bytes += n;
    size -= static_cast<size_t>(n);
    if (offset) *offset += n;
  }
  return 0;
}

size_t ReadFully(std::span<char> into, std::optional<int64_t> offset) {
  size_t total = 0;
  while (total < into.size()) {
    char* at = into.data() + total;
    const size_t wanted = into.size() - total;
    const ssize_t n = offset
                          ? pread(TheOpenFile.fd, at, wanted, *offset + static_cast<int64_t>(total))
                          : read(TheOpenFile.fd, at, wanted);
    if (n < 0 && errno == EINTR) {
      RedrawAfterContinue();  // a FIFO waits for its writer
      continue;
    }
    if (n < 0) RaiseFileError(errno, FileOperation::kReading);
    if (n == 0) break;
    total += static_cast<size_t>(n);
  }
  return total;
}

// The open file's status; its kind is remembered for the rest of the open.
struct stat DescribeOpenFile() {
  struct stat info;
  while (fstat(TheOpenFile.fd, &info) != 0) {
    if (errno != EINTR) RaiseFileError(errno, FileOperation::kReading);
  }
  TheOpenFile.described = true;
  TheOpenFile.regular = S_ISREG(info.st_mode);
  return info;
}

// Closes a descriptor; the errno of a failed close, or 0. Linux releases the descriptor even
// when close is interrupted, so it is never retried.
int CloseDescriptor(int fd) {
  if (close(fd) != 0 && errno != EINTR) return errno;
  return 0;
}

// Closes the open file and forgets it; the errno of a failed close, or 0. The close of an append
// can still fail (a network file system writes the bytes out there): a duplicate keeps the file
// and its lock past that close, so that such a failure puts the file back too. Once the close
// has succeeded the append is whole, and nothing is put back from then on.
int CloseOpenFile() {
  const int fd = TheOpenFile.fd;
  TheOpenFile = OpenFileState{};
  if (!Unfinished.armed) return CloseDescriptor(fd);
  int keep;
  while ((keep = fcntl(fd, F_DUPFD_CLOEXEC, 0)) < 0 && errno == EINTR) {
  }
  if (keep < 0) {
    const int err = errno;
    UndoUnfinishedAppend();
    CloseDescriptor(fd);
    return err;
  }
  Unfinished.fd = keep;
  if (const int err = CloseDescriptor(fd); err != 0) {
    UndoUnfinishedAppend();
    CloseDescriptor(keep);
    return err;
  }
  Unfinished.armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  CloseDescriptor(keep);  // the close that counts has succeeded
  return 0;
}

[[noreturn]] void CloseAndRaise(int err, FileOperation operation) {
  CloseOpenFile();
  RaiseFileError(err, operation);
}

// Reserves the space of size bytes from the file's start without changing its size: a full disk
// or quota is found before a byte changes. A file system that cannot reserve, or a file that is
// not regular, has nothing reserved. 0, or the errno.
int ReserveSpace(int fd, int64_t size) {
  if (size == 0) return 0;
  for (;;) {
    if (fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0) return 0;
    if (errno == EINTR) continue;
    if (errno == EOPNOTSUPP || errno == ENOSYS || errno == ESPIPE || errno == ENODEV) return 0;
    return errno;
  }
}

// Cuts the file to size; something that is not a regular file has nothing to cut (EINVAL).
// 0, or the errno.
int CutTo(int fd, int64_t size) {
  for (;;) {
    if (ftruncate(fd, size) == 0) return 0;
    if (errno == EINVAL) return 0;
    if (errno != EINTR) return errno;
  }
}

}  // namespace

void OpenFile(FileName name, FileAccess access) {
  CloseFile();  // one file at a time
  SetFileInUse(name.name);
  if (IsBadFileName(name.name)) RaiseError(kBadFileName);
  const FoundName& found = LookUpName(name);
  if (found.error != 0) RaiseFileError(found.error, FileOperation::kSearching);
  if (!found.directories_found) RaiseError(kPathNotFound);
  if (access != FileAccess::kRead && found.others_twin) {
    RaiseFileError(EACCES, FileOperation::kOpenForCreating);
  }
  const std::string& path = found.path;

  int fd = -1;
  bool read_only = false;
  switch (access) {
    case FileAccess::kRead:
      fd = OpenRetrying(path, O_RDONLY);
      if (fd < 0) RaiseFileError(errno, FileOperation::kOpenForReading);
      break;
    case FileAccess::kReplaceText:
      // Not emptied by the open: the old text stays whole until ReplaceText has its space.
      fd = OpenRetrying(path, O_WRONLY | O_CREAT);
      if (fd < 0) RaiseFileError(errno, FileOperation::kOpenForCreating);
      break;
    case FileAccess::kReadWriteCreate:
      fd = OpenRetrying(path, O_RDWR | O_CREAT);
      if (fd < 0 && (errno == EACCES || errno == EPERM)) {
        // An existing file that may not be written can still be read; a new one that may not
        // be created is refused here.
        const int refusal = errno;
        fd = OpenRetrying(path, O_RDONLY);
        if (fd < 0) RaiseFileError(refusal, FileOperation::kOpenForCreating);
        read_only = true;
      }
      if (fd < 0) RaiseFileError(errno, FileOperation::kOpenForCreating);
      break;
  }
  TheOpenFile = OpenFileState{.fd = fd, .read_only = read_only};

  // Locked before the size is taken or a byte written: shared while read, exclusive while
  // written. A failure closes the file untouched.
  const bool writing = access != FileAccess::kRead && !read_only;
  if (const int err = LockWholeFile(fd, writing ? F_WRLCK : F_RDLCK); err != 0) {
    CloseAndRaise(err, FileOperation::kLocking);
  }
  // A name that matched nothing has just been created: what was learnt no longer holds.
  if (!found.last_found) ForgetNames();
}

bool OpenFileIsRegular() {
  if (!TheOpenFile.described) DescribeOpenFile();
  return TheOpenFile.regular;
}

int64_t OpenFileSize() {
  const struct stat info = DescribeOpenFile();
  return TheOpenFile.regular ? info.st_size : 0;
}

size_t ReadAt(int64_t offset, std::span<char> into) { return ReadFully(into, offset); }

size_t ReadNext(std::span<char> into) { return ReadFully(into, std::nullopt); }

void ReplaceText(std::string_view text) {
  const int fd = TheOpenFile.fd;
  const auto size = static_cast<int64_t>(text.size());
  if (const int err = ReserveSpace(fd, size); err != 0) CloseAndRaise(err, FileOperation::kWriting);
  if (const int err = WriteFully(fd, text.data(), text.size(), std::nullopt); err != 0) {
    CloseAndRaise(err, FileOperation::kWriting);
  }
  if (const int err = CutTo(fd, size); err != 0) CloseAndRaise(err, FileOperation::kWriting);
}

void BeginAppend(int64_t offset) {
  if (TheOpenFile.read_only || !OpenFileIsRegular()) return;
  const int64_t old_size = OpenFileSize();
  Unfinished.fd = TheOpenFile.fd;
  Unfinished.old_size = old_size;
  Unfinished.kept_at = offset;
  const int64_t covered = std::clamp<int64_t>(old_size - offset, 0, sizeof Unfinished.kept);
  Unfinished.kept_size = ReadAt(offset, {Unfinished.kept, static_cast<size_t>(covered)});
  CatchTermination();
  std::atomic_signal_fence(std::memory_order_seq_cst);
  Unfinished.armed = 1;
}

void WriteAt(int64_t offset, std::string_view bytes) {
  if (TheOpenFile.read_only) RaiseFileError(EACCES, FileOperation::kWriting);
  const bool in_order = !OpenFileIsRegular();
  const int err = WriteFully(TheOpenFile.fd, bytes.data(), bytes.size(),
                             in_order ? std::nullopt : std::optional<int64_t>(offset));
  if (err != 0) RaiseFileError(err, FileOperation::kWriting);
}

void UndoUnfinishedAppend() {
  if (!Unfinished.armed) return;
  const int saved_errno = errno;
  // Cut first: a write back within the old length cannot fail for want of space.
  while (ftruncate(Unfinished.fd, Unfinished.old_size) != 0 && errno == EINTR) {
  }
  WriteFully(Unfinished.fd, Unfinished.kept, Unfinished.kept_size, Unfinished.kept_at);
  Unfinished.armed = 0;
  errno = saved_errno;
}

void CloseFile() {
  if (TheOpenFile.fd < 0) return;
  const int err = CloseOpenFile();
  if (err != 0) RaiseFileError(err, FileOperation::kWriting);
}
