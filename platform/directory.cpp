#include "platform/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_errors.h"

namespace {

static_assert(kCurrentDirectory == AT_FDCWD);

// The names of an open directory stream, which is closed; an unreadable one lists none.
std::vector<std::string> ReadNames(DIR* stream) {
  std::vector<std::string> names;
  if (stream == nullptr) {
    if (errno == EIO) RaiseFileError(EIO, FileOperation::kSearching);
    return names;
  }
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(stream);
    if (entry == nullptr) break;
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    names.emplace_back(entry->d_name);
  }
  const int err = errno;
  closedir(stream);
  if (err == EIO) RaiseFileError(EIO, FileOperation::kSearching);
  return names;
}

}  // namespace

std::vector<std::string> ListDirectory(const std::string& directory) {
  return ReadNames(opendir(directory.empty() ? "." : directory.c_str()));
}

std::vector<std::string> ListDirectoryAt(int directory) {
  const int fd = openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return ReadNames(nullptr);
  DIR* stream = fdopendir(fd);
  if (stream == nullptr) {
    const int err = errno;
    close(fd);
    errno = err;
  }
  return ReadNames(stream);
}

int OpenDirectoryAt(int directory, const std::string& name, int& err) {
  const int fd = openat(directory, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) return fd;
  err = errno;
  if (err == EIO) RaiseFileError(EIO, FileOperation::kSearching);
  return -1;
}

void CloseDirectory(int directory) {
  if (directory >= 0) close(directory);
}

PathKind KindOf(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    if (errno == EIO) RaiseFileError(EIO, FileOperation::kSearching);
    return PathKind::kNone;
  }
  return S_ISDIR(info.st_mode) ? PathKind::kDirectory : PathKind::kOther;
}

bool EntryExists(const std::string& path, int& err) {
  return EntryExistsAt(kCurrentDirectory, path, err);
}

bool EntryExistsAt(int directory, const std::string& name, int& err) {
  struct stat info;
  if (fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return true;
  err = errno;
  if (err == EIO) RaiseFileError(EIO, FileOperation::kSearching);
  return false;
}
