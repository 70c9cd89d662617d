#include "platform/file_names.h"

#include <cerrno>
#include <cstring>

#include "platform/directory.h"
#include "platform/letters.h"

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The first entry of directory, in byte order, that equals component without regard to case.
std::optional<std::string> MatchingEntry(int directory, std::string_view component) {
  std::optional<std::string> match;
  for (std::string& entry : ListDirectoryAt(directory)) {
    if (SameIgnoringCase(entry, component) && (!match || entry < *match)) match = std::move(entry);
  }
  return match;
}

// The walk itself. directory is where the next component is looked up, held open; a lookup by
// the whole path resolved so far walked that path again for every component, which made a long
// name cost the square of its length. It is left open for the caller to close.
std::optional<std::string> Walk(std::string_view name, bool last_may_be_missing, int& directory) {
  std::string path;  // resolved so far; ends in '/' while a component is being looked up
  size_t start = 0;
  int unreachable = 0;  // errno of the step into the latest component, which failed; else 0
  for (;;) {
    const size_t slash = name.find('/', start);
    const bool last = slash == std::string_view::npos;
    const std::string_view component =
        name.substr(start, last ? std::string_view::npos : slash - start);
    if (start > 0) path += '/';
    std::string entry(component);
    if (!component.empty() && component != "." && component != "..") {
      // A component behind one that could not be stepped into fails as a lookup by its path
      // would: not there (a dangling link), or not to be looked at.
      int err = unreachable;
      if (err == 0 && EntryExistsAt(directory, entry, err)) {
        // the exact entry
      } else if (err != ENOENT) {
        path += name.substr(start);
        return path;
      } else if (std::optional<std::string> match =
                     unreachable == 0 ? MatchingEntry(directory, component) : std::nullopt) {
        entry = std::move(*match);
      } else if (!last || !last_may_be_missing) {
        return std::nullopt;
      }
    }
    path += entry;
    if (last) return path;
    start = slash + 1;
    if (unreachable == 0 && !entry.empty() && entry != ".") {
      const int next = OpenDirectoryAt(directory, entry, unreachable);
      if (next >= 0) {
        CloseDirectory(directory);
        directory = next;
      }
    }
  }
}

std::optional<std::string> Resolve(std::string_view name, bool last_may_be_missing) {
  // A name with directories that exists as it stands needs no walk: each component matched
  // its entry exactly, and one lookup says so.
  int err = 0;
  if (name.find('/') != std::string_view::npos && EntryExists(std::string(name), err)) {
    return std::string(name);
  }
  int directory = kCurrentDirectory;
  if (name.starts_with('/')) {
    directory = OpenDirectoryAt(kCurrentDirectory, "/", err);
    if (directory < 0) return std::string(name);  // for the open to tell what is wrong
  }
  try {
    std::optional<std::string> path = Walk(name, last_may_be_missing, directory);
    CloseDirectory(directory);
    return path;
  } catch (...) {
    CloseDirectory(directory);
    throw;
  }
}

}  // namespace

bool IsBadFileName(std::string_view name) {
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (static_cast<unsigned char>(c) < 0x20) return true;
    if (c == ':' && i == 1 && IsLetter(name[0])) continue;
    if (std::strchr("*?\"+,:;<=>[]|", c) != nullptr) return true;
  }
  return false;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperCaseLetter(a[i]) != UpperCaseLetter(b[i])) return false;
  }
  return true;
}

std::optional<std::string> ResolveName(std::string_view name) { return Resolve(name, true); }

std::optional<std::string> ResolveDirectory(std::string_view directory) {
  return Resolve(directory, false);
}
