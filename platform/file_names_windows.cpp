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

// What a reparse point (a symbolic link, a junction) points to: its attributes through a handle
// of the target itself; an error where the target is missing.
int TargetAttributes(const std::wstring& path, DWORD& attributes) {
  const HANDLE target =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (target == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(target, &info) != 0;
  const int err = known ? 0 : static_cast<int>(GetLastError());
  CloseHandle(target);
  if (known) attributes = info.dwFileAttributes;
  return err;
}

int ReadDirectory(const std::string& path, PackedNames& names) {
  // Every long name, matched afterwards by the program's own rule: the system's matching would
  // also take the short 8.3 names, and reads "*." its own way.
  std::string pattern = path;
  if (!pattern.empty() && !pattern.ends_with('\\') && !pattern.ends_with('/') &&
      !(pattern.size() == 2 && pattern[1] == ':')) {
    pattern += '\\';
  }
  pattern += '*';
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileExW(SystemName(Utf16(pattern)).c_str(), FindExInfoBasic,
                                         &entry, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD err = GetLastError();
    return err == ERROR_FILE_NOT_FOUND || err == ERROR_NO_MORE_FILES ? 0 : static_cast<int>(err);
  }
  int err = 0;
  for (;;) {
    const std::wstring_view wide = entry.cFileName;
    const std::string name = Utf8(wide);
    // A name has at most 255 UTF-16 units, and its UTF-8 may be longer than the length byte
    // holds: such a name is left out.
    if (wide != L"." && wide != L".." && name.size() <= 255) {
      names += static_cast<char>(name.size());
      names += name;
    }
    if (FindNextFileW(search, &entry) != 0) continue;
    if (GetLastError() != ERROR_NO_MORE_FILES) err = static_cast<int>(GetLastError());
    break;
  }
  FindClose(search);
  return err;
}

}  // namespace

const FoundName& LookUpName(FileName name) {
  std::pair<std::string, std::string> key{name.name, name.typed};
  auto known = Names.find(key);
  if (known != Names.end()) return known->second;
  FoundName found;
  // The typed text holds the characters as typed (UTF-8); a name without one is the program's
  // own bytes, which stand for their glyphs.
  found.path = name.typed.empty() ? Utf8(GlyphText(name.name)) : std::string(name.typed);
  found.last = DriveLastComponent(found.path);
  // Whether the directories are there, and the name, is for the system to say when it is used.
  found.directories_found = true;
  found.last_found = true;
  return Names.emplace(std::move(key), std::move(found)).first->second;
}

Listing ListingOf(const std::string& directory) {
  auto known = Listings.find(directory);
  if (known == Listings.end()) {
    PackedNames names;
    if (const int err = ReadDirectory(directory, names); err != 0) {
      return {err, nullptr};
    }
    known = Listings.emplace(directory, std::move(names)).first;
  }
  return {0, &known->second};
}

PathKind KindOf(const std::string& path) {
  const std::wstring name = SystemName(Utf16(path.empty() ? "." : path));
  DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return {.error = static_cast<int>(GetLastError())};
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    if (const int err = TargetAttributes(name, attributes); err != 0) return {.error = err};
  }
  return {.directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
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
