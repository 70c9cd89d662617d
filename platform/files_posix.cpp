#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "failure/error_messages.h"
#include "failure/program_end.h"
#include "platform/file_errors.h"
#include "platform/file_names.h"

namespace {

struct OpenFileState {
  int fd = -1;
  bool read_only = false;  // a kRecords file that may not be written
};

OpenFileState Current;

int OpenRetrying(const std::string& path, int flags) {
  for (;;) {
    const int fd = open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EINTR) return fd;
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
  }
}

// Empties a text file once its lock is held. Something that is not a regular file (a FIFO, a
// device) has nothing to empty (EINVAL). 0, or the errno.
int EmptyFile(int fd) {
  for (;;) {
    if (ftruncate(fd, 0) == 0) return 0;
    if (errno == EINVAL) return 0;
    if (errno != EINTR) return errno;
  }
}

// Writes every byte; 0 when done, else the errno of the failure.
int WriteFully(const char* bytes, size_t size, std::optional<int64_t> offset) {
  while (size > 0) {
    const ssize_t n = offset ? pwrite(Current.fd, bytes, size, *offset)
                             : write(Current.fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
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
    const ssize_t n = offset ? pread(Current.fd, at, wanted, *offset + static_cast<int64_t>(total))
                             : read(Current.fd, at, wanted);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) RaiseFileError(errno, FileOperation::kReading);
    if (n == 0) break;
    total += static_cast<size_t>(n);
  }
  return total;
}

// Closes the open file and forgets it; the errno of a failed close, or 0.
int ForgetFile() {
  const int fd = Current.fd;
  Current = OpenFileState{};
  // Linux releases the descriptor even when close is interrupted, so it is never retried.
  if (close(fd) != 0 && errno != EINTR) return errno;
  return 0;
}

// Writes text out; on a failure the file is closed with what was written.
void WriteOut(const char* bytes, size_t size) {
  const int err = WriteFully(bytes, size, std::nullopt);
  if (err != 0) {
    ForgetFile();
    RaiseFileError(err, FileOperation::kWriting);
  }
}

}  // namespace

void OpenFile(FileName name, FileAccess access) {
  CloseFile();  // one file at a time
  if (IsBadFileName(name.name)) RaiseError(kBadFileName);
  const FoundName& found = LookUpName(name);
  if (found.error != 0) RaiseFileError(found.error, FileOperation::kSearching);
  if (!found.directories_found) RaiseError(kPathNotFound);
  const std::string& path = found.path;

  int fd = -1;
  bool read_only = false;
  switch (access) {
    case FileAccess::kRead:
      fd = OpenRetrying(path, O_RDONLY);
      if (fd < 0) RaiseFileError(errno, FileOperation::kOpenForReading);
      break;
    case FileAccess::kWriteText:
      // Not emptied by the open: another run may still be reading it; emptied once locked.
      fd = OpenRetrying(path, O_WRONLY | O_CREAT);
      if (fd < 0) RaiseFileError(errno, FileOperation::kOpenForCreating);
      break;
    case FileAccess::kRecords:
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
  Current = OpenFileState{.fd = fd, .read_only = read_only};

  // Locked before the size is taken or a byte written: shared while read, exclusive while
  // written. A failure closes the file untouched.
  const bool writing = access != FileAccess::kRead && !read_only;
  if (const int err = LockWholeFile(fd, writing ? F_WRLCK : F_RDLCK); err != 0) {
    ForgetFile();
    RaiseFileError(err, FileOperation::kLocking);
  }
  if (access == FileAccess::kWriteText) {
    if (const int err = EmptyFile(fd); err != 0) {
      ForgetFile();
      RaiseFileError(err, FileOperation::kWriting);
    }
  }
  // A name that matched nothing has just been created: what was learnt no longer holds.
  if (!found.last_found) ForgetNames();
}

int64_t OpenFileSize() {
  struct stat info;
  for (;;) {
    if (fstat(Current.fd, &info) == 0) return info.st_size;
    if (errno != EINTR) RaiseFileError(errno, FileOperation::kReading);
  }
}

size_t ReadAt(int64_t offset, std::span<char> into) { return ReadFully(into, offset); }

size_t ReadNext(std::span<char> into) { return ReadFully(into, std::nullopt); }

void WriteWholeText(std::string_view bytes) { WriteOut(bytes.data(), bytes.size()); }

void WriteAt(int64_t offset, std::string_view bytes) {
  if (Current.read_only) RaiseFileError(EACCES, FileOperation::kWriting);
  const int err = WriteFully(bytes.data(), bytes.size(), offset);
  if (err != 0) RaiseFileError(err, FileOperation::kWriting);
}

void CloseFile() {
  if (Current.fd < 0) return;
  const int err = ForgetFile();
  if (err != 0) RaiseFileError(err, FileOperation::kWriting);
}
