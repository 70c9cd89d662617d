#include "convert/file_exists.h"

#include <string>

#include "platform/file_errors.h"
#include "platform/letters.h"

namespace {

// PATH_MAX: no longer name can be looked up.
constexpr size_t kLongestName = 4096;

// A search that failed with err: nothing found, unless the run cannot go on.
int16_t Absent(int err, FileName name) {
  RaiseIfSearchCannotAnswer(err, name);
  return 0;
}

// Whether path is there and is no directory, symbolic links followed.
bool IsFile(const std::string& path, FileName name) {
  const PathKind entry = KindOf(path);
  if (entry.error != 0) {
    RaiseIfSearchCannotAnswer(entry.error, name);
    return false;
  }
  return !entry.directory;
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  size_t p = 0;
  size_t n = 0;
  // The last "*" seen, and where in name its run would end if the match fails after it.
  size_t star = std::string_view::npos;
  size_t resume = 0;
  while (n < name.size()) {
    const size_t here = NameCharacterLength(name, n);
    const size_t wanted = p < pattern.size() ? NameCharacterLength(pattern, p) : 0;
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' ||
                SameNameCharacter(pattern.substr(p, wanted), name.substr(n, here)))) {
      p += wanted;
      n += here;
    } else if (star != std::string_view::npos) {
      p = star + 1;  // let the "*" take one character more
      resume += NameCharacterLength(name, resume);
      n = resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

int16_t FileExists(FileName name) {
  if (name.name.size() >= kLongestName) return 0;
  const FoundName& found = LookUpName(name);
  if (found.error != 0) return Absent(found.error, name);
  if (found.planted) return 0;
  if (!found.directories_found) return 0;
  // The entry that the lookup found answers without a listing when it is a file.
  if (found.last_found && IsFile(found.path, name)) return -1;
  const std::string directory = found.path.substr(0, found.last);
  const Listing listing = ListingOf(directory);
  if (listing.error != 0) return Absent(listing.error, name);
  // The last component as the lookup spells it: as it stands, or as typed where the system
  // hands over typed characters.
  const std::string_view pattern = std::string_view(found.path).substr(found.last);
  bool present = false;
  ForEachName(*listing.names, [&](std::string_view entry) {
    if (!present && WildcardMatch(pattern, entry)) present = IsFile(directory + std::string(entry), name);
  });
  return present ? -1 : 0;
}
