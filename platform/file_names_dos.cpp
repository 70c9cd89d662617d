#include "platform/file_names.h"

#include <array>

#include "platform/dos/interrupts.h"

// DOS turns names to capitals and matches them itself: a name is opened as it stands and never
// looked up entry by entry.

namespace {

// A run looks up its two names and lists at most one directory: a few slots, each kept in place
// (a lookup answers a reference to its slot) and used again in turn.
template <typename Value>
struct Known {
  std::array<std::string, 4> keys;
  std::array<Value, 4> values;
  size_t used = 0;

  Value* Find(const std::string& key) {
    for (size_t i = 0; i < used && i < keys.size(); ++i) {
      if (keys[i] == key) return &values[i];
    }
    return nullptr;
  }
  Value& Add(const std::string& key, Value value) {
    const size_t slot = used++ % keys.size();
    keys[slot] = key;
    return values[slot] = std::move(value);
  }
};

Known<FoundName> Names;
Known<PackedNames> Listings;

uint16_t Offset(const void* p) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p)); }

constexpr uint16_t kDirectoryAttribute = 0x10;
// What a search finds: normal, read-only, hidden, system and archived files, not directories
// or the volume label (the presence probe's mask).
constexpr uint16_t kFileEntries = 0x27;
constexpr int kNotFound = 0x02;
constexpr int kNoMoreFiles = 0x12;

// The names of the files of directory (int 21h AH=4Eh, then 4Fh); 0, or the error code.
int ReadDirectory(const std::string& directory, PackedNames& names) {
  // The disk transfer area that the search fills: the found name, NUL-ended, at 1Eh.
  std::array<char, 43> area{};
  DosCall({.ax = 0x1A00, .dx = Offset(area.data())});
  const bool joined = DriveLastComponent(directory) == directory.size();
  const DosName pattern = AsciiZ(directory, joined ? "*.*" : "\\*.*");
  if (!pattern.fits) return kDosPathNotFound;
  DosCriticalError = 0;
  Registers r = DosCall({.ax = 0x4E00, .cx = kFileEntries, .dx = pattern.offset()});
  for (; !r.carry; r = DosCall({.ax = 0x4F00})) {
    const std::string_view name(&area[0x1E]);
    names += static_cast<char>(name.size());
    names += name;
  }
  const int err = DosErrorOf(r);
  return err == kNoMoreFiles || err == kNotFound ? 0 : err;
}

}  // namespace

DosName AsciiZ(std::string_view name, std::string_view suffix) {
  DosName z{};
  z.fits = name.size() + suffix.size() < sizeof z.text;
  if (z.fits) suffix.copy(z.text + name.copy(z.text, name.size()), suffix.size());
  return z;
}

const FoundName& LookUpName(FileName name) {
  const std::string key(name.name);
  if (const FoundName* known = Names.Find(key)) return *known;
  // Whether the directories are there, and the name, is for DOS to say when it is used.
  return Names.Add(key, {.directories_found = true, .path = key,
                         .last = DriveLastComponent(key), .last_found = true});
}

Listing ListingOf(const std::string& directory) {
  if (const PackedNames* known = Listings.Find(directory)) return {0, known};
  PackedNames names;
  if (const int err = ReadDirectory(directory, names); err != 0) return {err, nullptr};
  return {0, &Listings.Add(directory, std::move(names))};
}

PathKind KindOf(const std::string& path) {
  const DosName z = AsciiZ(path.empty() ? "." : path);
  if (!z.fits) return {.error = kDosPathNotFound};
  DosCriticalError = 0;
  const Registers r = DosCall({.ax = 0x4300, .dx = z.offset()});  // its attributes
  if (r.carry) return {.error = DosErrorOf(r)};
  return {.directory = (r.cx & kDirectoryAttribute) != 0};
}

void ForgetNames() {
  Names.used = 0;
  Listings.used = 0;
}

size_t NameCharacterLength(std::string_view, size_t) { return 1; }

bool SameNameCharacter(std::string_view a, std::string_view b) { return SameIgnoringCase(a, b); }
