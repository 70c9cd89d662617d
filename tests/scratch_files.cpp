#include "tests/scratch_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

struct ScratchCleanup {
  std::vector<std::string> directories;
  ~ScratchCleanup() {
    for (const std::string& directory : directories) {
      std::error_code ignored;
      // Tests may leave read-only directories behind; make them writable first.
      for (auto it = std::filesystem::recursive_directory_iterator(directory, ignored);
           it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        chmod(it->path().c_str(), 0700);
      }
      std::filesystem::remove_all(directory, ignored);
    }
  }
} scratch_cleanup;

}  // namespace

std::string ScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "recflip-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
  scratch_cleanup.directories.push_back(pattern);
  return pattern;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool PathExists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

std::map<std::string, std::string> DirectoryTree(const std::string& directory) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
    const std::string path = std::filesystem::relative(entry.path(), directory);
    tree[path] = entry.is_directory() ? "<dir>" : ReadFileBytes(entry.path());
  }
  return tree;
}

std::string SourceFile(const std::string& path) {
  const char* source = std::getenv("RECFLIP_SOURCE_DIR");
  if (source == nullptr) {
    throw std::runtime_error("RECFLIP_SOURCE_DIR is not set: run the tests through ctest, or set "
                             "it to the source tree");
  }
  return std::string(source) + "/" + path;
}

bool BecomeOrdinaryUser() {
  return geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0);
}
