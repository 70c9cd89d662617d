/*
 * Wraps the Linux directory calls relative to a descriptor, and turns errno into a returned value,
 * so that no caller reads errno after a later call has changed it. DirectoryHandle holds a
 * descriptor that is good for lookups but not for reading, which OpenDirectoryAt puts into it;
 * StatEntry, IdentifyDirectory and ReadDirectory can start from it. ReadDirectory opens a second,
 * readable descriptor and lets ReadNames fill the packed list.
 */
#include "platform/directory_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace {

static_assert(kCurrentDirectory == AT_FDCWD);

int OpenRetrying(int directory, const std::string& name, int flags) {
  for (;;) {
    const int fd = openat(directory, name.c_str(), flags | O_CLOEXEC);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

int StatRetrying(int directory, const std::string& name, int flags, struct stat& info) {
  for (;;) {
    if (fstatat(directory, name.c_str(), &info, flags) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

// Appends the names of the entries of the open directory fd to names.
int ReadNames(int fd, PackedNames& names) {
  // One allocation where the directory's size tells enough: a packed name takes less room than
  // its entry, on the file systems where that size counts the entries.
  struct stat info;
  const int unsized = StatRetrying(fd, "", AT_EMPTY_PATH, info);
  if (unsized != 0) return unsized;
  if (info.st_size > 0) names.reserve(static_cast<size_t>(info.st_size));
  alignas(dirent64) char buffer[64 * 1024];
  for (;;) {
    const ssize_t size = getdents64(fd, buffer, sizeof buffer);
    if (size < 0 && errno == EINTR) continue;
    if (size < 0) return errno;
    if (size == 0) return 0;
    for (ssize_t at = 0; at < size;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      // Moved on before the test below, whose continue would otherwise meet the same entry for
      // ever.
      at += entry->d_reclen;
      const std::string_view name(entry->d_name);
      if (name == "." || name == "..") continue;
      // The name ab is stored as 02h, a, b; a length above 127 is negative as a signed char, so a
      // reader must take the byte as unsigned.
      names += static_cast<char>(name.size());
      names += name;
    }
  }
}

}  // namespace

DirectoryHandle::~DirectoryHandle() { Replace(kCurrentDirectory); }

void DirectoryHandle::Replace(int descriptor) {
  // Linux releases the descriptor even when close is interrupted, so it is never retried.
  if (fd >= 0) close(fd);
  fd = descriptor;
}

int OpenDirectoryAt(int directory, const std::string& name, DirectoryHandle& into) {
  // O_PATH asks for no read permission on the directory itself, so names can be looked up where
  // listing is refused.
  const int fd = OpenRetrying(directory, name, O_PATH | O_DIRECTORY);
  if (fd < 0) return errno;
  into.Replace(fd);
  return 0;
}

EntryStatus StatEntry(int directory, const std::string& name, bool follow_links) {
  struct stat info;
  // An empty name without AT_EMPTY_PATH would fail with ENOENT.
  const int flags = (follow_links ? 0 : AT_SYMLINK_NOFOLLOW) | (name.empty() ? AT_EMPTY_PATH : 0);
  const int err = StatRetrying(directory, name, flags, info);
  if (err != 0) return {.error = err};
  const bool directory_entry = S_ISDIR(info.st_mode);
  // An octal mode of 1777 makes a directory shared; 1755 does not, since only its owner may write.
  return {.error = 0,
          .directory = directory_entry,
          .link = S_ISLNK(info.st_mode),
          .shared = directory_entry && (info.st_mode & S_ISVTX) != 0 &&
                    (info.st_mode & (S_IWGRP | S_IWOTH)) != 0,
          .owner = info.st_uid,
          .links = info.st_nlink,
          .device = info.st_dev,
          .inode = info.st_ino};
}

uint32_t RunningUser() { return geteuid(); }

int IdentifyDirectory(int directory, const std::string& path, DirectoryId& id) {
  struct stat info;
  const int err = StatRetrying(directory, path, path.empty() ? AT_EMPTY_PATH : 0, info);
  if (err != 0) return err;
  id = {.device = info.st_dev, .inode = info.st_ino};
  return 0;
}

int ReadDirectory(int directory, const std::string& path, PackedNames& names) {
  const int fd = OpenRetrying(directory, path.empty() ? "." : path, O_RDONLY | O_DIRECTORY);
  if (fd < 0) return errno;
  const int err = ReadNames(fd, names);
  close(fd);
  return err;
}
