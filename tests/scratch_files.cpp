/*
 * Gives tests their scratch directories and byte-exact file access. ScratchDirectory records each
 * directory it makes in scratch_cleanup, a static object whose destructor removes them when the
 * process exits normally. The other functions keep no state and work on whatever path they are
 * given.
 */
#include "tests/scratch_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

struct ScratchCleanup {
  std::vector<std::string> directories;
  // Uses the error_code overloads so that a failed step does not throw out of a destructor at
  // exit.
  ~ScratchCleanup() {
    for (const std::string& directory : directories) {
      std::error_code ignored;
      // Tests may leave read-only directories behind; make them writable first.
      for (auto it = std::filesystem::recursive_directory_iterator(directory, ignored);
           it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // Done before increment descends into the entry, so a directory that was closed to its
        // owner can be opened and emptied.
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
      }
      std::filesystem::remove_all(directory, ignored);
    }
  }
} scratch_cleanup;

}  // namespace

std::string ScratchDirectory() {
  // A random name that create_directory makes only where nothing is: no other process shares it.
  static std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("recflip-test-" + std::to_string(random() % 1000000000)))
                                 .string();
    // False means the name is taken, so another is tried; other failures throw at once.
    if (std::filesystem::create_directory(path)) {
      scratch_cleanup.directories.push_back(path);
      return path;
    }
  }
  throw std::runtime_error("no scratch directory could be made");
}

// A file that cannot be opened reads as an empty string, just like an empty file.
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
  std::error_code ignored;  // a path that cannot be looked at counts as absent
  // symlink_status looks at the link itself, so a dangling link counts as present.
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

std::map<std::string, std::string> DirectoryTree(const std::string& directory) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
    const std::string path = std::filesystem::relative(entry.path(), directory).string();
    // Keys are relative, so trees under different roots compare equal when their contents do.
    tree[path] = entry.is_directory() ? "<dir>" : ReadFileBytes(entry.path().string());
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
