// The system calls that the case walk (platform/file_names_posix.h) makes, on directory
// descriptors. Each answers what it found or the errno of its failure, EINTR retried; what a
// failure means is for the caller to decide.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

#include "platform/file_names.h"

// Stands for the current directory where a directory descriptor is asked for (AT_FDCWD).
inline constexpr int kCurrentDirectory = -100;

// Owns an open directory descriptor and closes it when it goes; kCurrentDirectory is never
// closed.
struct DirectoryHandle {
  int fd = kCurrentDirectory;

  DirectoryHandle() = default;
  DirectoryHandle(const DirectoryHandle&) = delete;
  DirectoryHandle& operator=(const DirectoryHandle&) = delete;
  ~DirectoryHandle();
  // Takes over fd and closes the descriptor it held.
  void Replace(int fd);
};

// The directory name within directory (symbolic links followed), opened for looking names up in
// it: 0, or the errno of the failure.
int OpenDirectoryAt(int directory, const std::string& name, DirectoryHandle& into);

// What the status of an entry tells, or the errno of the failure.
struct EntryStatus {
  int error = 0;
  bool directory = false;
  bool link = false;    // a symbolic link (seen only where links are not followed)
  bool shared = false;  // a directory with the sticky bit that users other than its owner may
                        // write, such as /tmp: each may plant entries there, none remove another's
  uint32_t owner = 0;   // the user the entry belongs to
  uint64_t links = 1;   // how many names the entry has (hard links)
  uint64_t device = 0;  // with inode, which file it is
  uint64_t inode = 0;
};

// The status of the entry name within directory ("" is directory itself, also an open file's
// descriptor); follow_links tells whether a symbolic link is followed.
EntryStatus StatEntry(int directory, const std::string& name, bool follow_links);

// The user the program runs as, whose files it may write.
uint32_t RunningUser();

// Which directory a path denotes: equal for two paths of one directory.
struct DirectoryId {
  uint64_t device = 0;
  uint64_t inode = 0;
  auto operator<=>(const DirectoryId&) const = default;
};

// The directory path within directory ("" is directory itself): 0, or the errno of the failure.
int IdentifyDirectory(int directory, const std::string& path, DirectoryId& id);

// The names of the entries of the directory path within directory ("" is directory itself),
// "." and ".." left out, in the order the system gives them: 0, or the errno of the failure
// (names then holds what was read before it).
int ReadDirectory(int directory, const std::string& path, PackedNames& names);
