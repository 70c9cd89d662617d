// Files for tests: scratch directories that vanish at the end of the test binary, whole files
// read and written as bytes, and the files of the source tree.
#pragma once

#include <string>

// A fresh scratch directory, removed with everything in it at the end of the test binary.
std::string ScratchDirectory();

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool PathExists(const std::string& path);

// A file of the source tree, such as "samples/SAMPLE.LST", below RECFLIP_SOURCE_DIR from the
// test's environment (CTest sets it); throws when that is not set.
std::string SourceFile(const std::string& path);
