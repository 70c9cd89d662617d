// Looking at directories: the names that one holds and what a path denotes.
//
// Both answer what they can see and nothing more: a directory that cannot be read lists no
// names, a path that cannot be looked at is kNone. Only EIO, a failing device, is raised (57).
#pragma once

#include <string>
#include <vector>

// The names of the entries of directory ("" is the current directory), "." and ".." left out,
// in the order the system gives them.
std::vector<std::string> ListDirectory(const std::string& directory);

enum class PathKind {
  kNone,       // missing, a dangling symbolic link, or not to be looked at
  kDirectory,
  kOther,      // a file, a device, a FIFO: anything that is not a directory
};

// What path denotes, symbolic links followed.
PathKind KindOf(const std::string& path);

// Whether the entry path itself exists, a symbolic link not followed. Sets err (errno) when it
// does not; EIO is raised.
bool EntryExists(const std::string& path, int& err);
