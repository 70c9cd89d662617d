#include "platform/file_names.h"

#include <cerrno>
#include <cstring>

#include "platform/directory.h"

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The first entry of directory, in byte order, that equals component without regard to case.
std::optional<std::string> MatchingEntry(const std::string& directory,
                                         std::string_view component) {
  std::optional<std::string> match;
  for (std::string& entry : ListDirectory(directory)) {
    if (SameIgnoringCase(entry, component) && (!match || entry < *match)) match = std::move(entry);
  }
  return match;
}

std::optional<std::string> Resolve(std::string_view name, bool last_may_be_missing) {
  std::string path;  // resolved so far; ends in '/' while a component is being looked up
  size_t start = 0;
  for (;;) {
    const size_t slash = name.find('/', start);
    const bool last = slash == std::string_view::npos;
    const std::string_view component =
        name.substr(start, last ? std::string_view::npos : slash - start);
    if (start > 0) path += '/';
    if (component.empty() || component == "." || component == "..") {
      path += component;
    } else {
      const std::string exact = path + std::string(component);
      int err = 0;
      if (EntryExists(exact, err)) {
        path = exact;
      } else if (err != ENOENT) {
        path += name.substr(start);
        return path;
      } else if (std::optional<std::string> match = MatchingEntry(path, component)) {
        path += *match;
      } else if (last && last_may_be_missing) {
        path += component;
      } else {
        return std::nullopt;
      }
    }
    if (last) return path;
    start = slash + 1;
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

char FoldLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldLetter(a[i]) != FoldLetter(b[i])) return false;
  }
  return true;
}

std::optional<std::string> ResolveName(std::string_view name) { return Resolve(name, true); }

std::optional<std::string> ResolveDirectory(std::string_view directory) {
  return Resolve(directory, false);
}
