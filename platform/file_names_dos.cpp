#include "platform/file_names.h"

#include <array>
#include <forward_list>
#include <utility>

#include "platform/dos/interrupts.h"

// DOS turns names to capitals and matches them itself: a name is opened as it stands and never
// looked up entry by entry.

namespace {

// A run looks up two names and lists at most one directory: lists that keep every entry where
// it is, searched in order.
std::forward_list<std::pair<std::string, PackedNames>> Listings;
std::forward_list<std::pair<std::string, FoundName>> Names;

template <typename List>
auto Find(List& list, const std::string& key) {
  auto at = list.begin();
  while (at != list.end() && at->first != key) ++at;
  return at;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

uint16_t Offset(const void* p) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p)); }

constexpr uint16_t kDirectoryAttribute = 0x10;
// What a search finds: normal, read-only, hidden, system and archived files, not directories
// or the volume label (the presence probe's mask).
constexpr uint16_t kFileEntries = 0x27;
constexpr int kNotFound = 0x02;
constexpr int kNoMoreFiles = 0x12;

int ReadDirectory(const std::string& path, PackedNames& names) {
  // The disk transfer area that the search fills: the found name, NUL-ended, at 1Eh.
  std::array<char, 43> area{};
  DosCall({.ax = 0x1A00, .dx = Offset(area.data())});
  std::string pattern = path;
  if (!pattern.empty() && !IsSeparator(pattern.back()) && pattern.back() != ':') pattern += '\\';
  pattern += "*.*";
  pattern += '\0';
  DosCriticalError = 0;
  Registers r = DosCall({.ax = 0x4E00, .cx = kFileEntries, .dx = Offset(pattern.data())});
  for (; !r.carry; r = DosCall({.ax = 0x4F00})) {
    const std::string_view name(&area[0x1E]);
    names += static_cast<char>(name.size());
    names += name;
  }
  const int err = DosErrorOf(r);
  return err == kNoMoreFiles || err == kNotFound ? 0 : err;
}

}  // namespace

const FoundName& LookUpName(FileName name) {
  std::string key(name.name);
  auto known = Find(Names, key);
  if (known != Names.end()) return known->second;
  FoundName found;
  found.path = key;
  size_t last = found.path.size();
  while (last > 0 && !IsSeparator(found.path[last - 1])) --last;
  if (last == 0 && found.path.size() >= 2 && found.path[1] == ':') last = 2;  // "C:NAME"
  found.last = last;
  // Whether the directories are there, and the name, is for DOS to say when it is used.
  found.directories_found = true;
  found.last_found = true;
  return Names.emplace_front(std::move(key), std::move(found)).second;
}

Listing ListingOf(const std::string& directory) {
  auto known = Find(Listings, directory);
  if (known != Listings.end()) return {0, &known->second};
  PackedNames names;
  if (const int err = ReadDirectory(directory, names); err != 0) return {err, nullptr};
  return {0, &Listings.emplace_front(directory, std::move(names)).second};
}

PathKind KindOf(const std::string& path) {
  const std::string z = (path.empty() ? std::string(".") : path) + '\0';
  DosCriticalError = 0;
  const Registers r = DosCall({.ax = 0x4300, .dx = Offset(z.data())});  // its attributes
  if (r.carry) return {.error = DosErrorOf(r)};
  return {.directory = (r.cx & kDirectoryAttribute) != 0};
}

void ForgetNames() {
  Listings.clear();
  Names.clear();
}

size_t NameCharacterLength(std::string_view, size_t) { return 1; }

bool SameNameCharacter(std::string_view a, std::string_view b) { return SameIgnoringCase(a, b); }
