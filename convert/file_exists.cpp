#include "convert/file_exists.h"

#include <optional>
#include <string>

#include "platform/directory.h"
#include "platform/file_names.h"
#include "platform/letters.h"

namespace {

// PATH_MAX: no longer name can be looked up.
constexpr size_t kLongestName = 4096;

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  size_t p = 0;
  size_t n = 0;
  // The last "*" seen, and where in name its run would end if the match fails after it.
  size_t star = std::string_view::npos;
  size_t resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || UpperCaseLetter(pattern[p]) == UpperCaseLetter(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;  // let the "*" take one byte more
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

int16_t FileExists(std::string_view name) {
  if (name.size() >= kLongestName) return 0;
  const size_t slash = name.rfind('/');
  const size_t last = slash == std::string_view::npos ? 0 : slash + 1;
  const std::string_view pattern = name.substr(last);
  // A name without wildcards that denotes a file as it is spelt needs no search: its own entry
  // is a match. One lookup instead of reading the whole directory.
  if (pattern.find_first_of("*?") == std::string_view::npos &&
      KindOf(std::string(name)) == PathKind::kOther) {
    return -1;
  }
  const std::optional<std::string> directory = ResolveDirectory(name.substr(0, last));
  if (!directory) return 0;
  for (const std::string& entry : ListDirectory(*directory)) {
    if (WildcardMatch(pattern, entry) && KindOf(*directory + entry) == PathKind::kOther) {
      return -1;
    }
  }
  return 0;
}
