#include "platform/file_names.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <utility>

#include "platform/text_windows.h"

// Windows file systems ignore case as Windows itself does: a name is opened as it was typed and
// never looked up entry by entry, so nothing is listed to find it.

namespace {

std::map<std::string, PackedNames> Listings;
std::map<std::pair<std::string, std::string>, FoundName> Names;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

const FoundName& LookUpName(FileName name) {
  std::pair<std::string, std::string> key{name.name, name.typed};
  auto known = Names.find(key);
  if (known != Names.end()) return known->second;
  FoundName found;
  // The typed text holds the characters as typed (UTF-8); a name without one is the program's
  // own bytes, which stand for their glyphs.
  found.path = name.typed.empty() ? Utf8(GlyphText(name.name)) : std::string(name.typed);
  size_t last = found.path.size();
  while (last > 0 && !IsSeparator(found.path[last - 1])) --last;
  if (last == 0 && found.path.size() >= 2 && found.path[1] == ':') last = 2;  // "C:NAME"
  found.last = last;
  // Whether the directories are there, and the name, is for the system to say when it is used.
  found.directories_found = true;
  found.last_found = true;
  return Names.emplace(std::move(key), std::move(found)).first->second;
}

Listing ListingOf(const std::string& directory) {
  auto known = Listings.find(directory);
  if (known == Listings.end()) {
    PackedNames names;
    if (const int err = ReadDirectory(kCurrentDirectory, directory, names); err != 0) {
      return {err, nullptr};
    }
    known = Listings.emplace(directory, std::move(names)).first;
  }
  return {0, &known->second};
}

void ForgetNames() {
  Listings.clear();
  Names.clear();
}

size_t NameCharacterLength(std::string_view name, size_t at) {
  const auto lead = static_cast<unsigned char>(name[at]);
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return std::min(length, name.size() - at);
}

bool SameNameCharacter(std::string_view a, std::string_view b) {
  if (a.size() == 1 && b.size() == 1) return SameIgnoringCase(a, b);
  const std::wstring wide_a = Utf16(a);
  const std::wstring wide_b = Utf16(b);
  return CompareStringOrdinal(wide_a.data(), static_cast<int>(wide_a.size()), wide_b.data(),
                              static_cast<int>(wide_b.size()), TRUE) == CSTR_EQUAL;
}
