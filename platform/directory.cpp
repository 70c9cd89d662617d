/*
 * Answers questions about directories and paths with opendir, stat and lstat, and takes a failure
 * for an empty or missing answer; EIO alone goes to RaiseFileError.
 */
#include "platform/directory.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/file_errors.h"

std::vector<std::string> ListDirectory(const std::string& directory) {
  std::vector<std::string> names;
  DIR* stream = opendir(directory.empty() ? "." : directory.c_str());
  if (stream == nullptr) {
    if (errno == EIO) RaiseFileError(EIO, FileOperation::kSearching);
    return names;
  }
  for (;;) {
    // readdir returns null at the end and on a failure alike, and sets errno only on the failure,
    // so a zero set here tells the two apart.
    errno = 0;
    const dirent* entry = readdir(stream);
    if (entry == nullptr) break;
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    names.emplace_back(entry->d_name);
  }
  // Taken before closedir, which may change errno.
  const int err = errno;
  closedir(stream);
  if (err == EIO) RaiseFileError(EIO, FileOperation::kSearching);
  return names;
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
  struct stat info;
  if (lstat(path.c_str(), &info) == 0) return true;
  err = errno;
  if (err == EIO) RaiseFileError(EIO, FileOperation::kSearching);
  return false;
}
