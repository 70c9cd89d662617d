// Files for tests: scratch directories that vanish at the end of the test binary, whole files
// read and written as bytes, and the files of the source tree.
#pragma once

#include <map>
#include <string>
#include <vector>

// A fresh scratch directory, removed with everything in it at the end of the test binary.
std::string ScratchDirectory();

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool PathExists(const std::string& path);

// Every file and directory below directory, by its path below it: a file's bytes, "<dir>" for
// a directory.
std::map<std::string, std::string> DirectoryTree(const std::string& directory);

// Makes the calling process (a child) an ordinary user, 65534, when it runs as root, so that
// file permissions hold for it; true when done or not needed. Only system calls.
bool BecomeOrdinaryUser();

// Why the user that BecomeOrdinaryUser makes cannot reach each of paths (search a directory, run
// a program), or "" when it can: a test that runs something as that user skips with the reason.
std::string OrdinaryUserCannotReach(const std::vector<std::string>& paths);

// A file of the source tree, such as "samples/SAMPLE.LST", below RECFLIP_SOURCE_DIR from the
// test's environment (CTest sets it); throws when that is not set.
std::string SourceFile(const std::string& path);
