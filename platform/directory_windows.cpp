#include "platform/directory.h"

#include <windows.h>

#include "platform/text_windows.h"

// Windows opens and lists names from the current directory by their whole path: there are no
// directory descriptors, and no name is looked up a component at a time.

DirectoryHandle::~DirectoryHandle() = default;

void DirectoryHandle::Replace(int new_fd) { fd = new_fd; }

int OpenDirectoryAt(int, const std::string&, DirectoryHandle&) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}

namespace {

std::wstring PathOf(const std::string& name) { return SystemName(Utf16(name)); }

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

}  // namespace

EntryStatus StatEntry(int, const std::string& name, bool follow_links) {
  const std::wstring path = PathOf(name.empty() ? "." : name);
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return {.error = static_cast<int>(GetLastError())};
  if (follow_links && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    if (const int err = TargetAttributes(path, attributes); err != 0) return {.error = err};
  }
  // No directory is shared as a sticky one is on Linux, and owners are not asked for.
  return {.directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
}

uint32_t RunningUser() { return 0; }

int IdentifyDirectory(int, const std::string& path, DirectoryId& id) {
  const HANDLE directory = CreateFileW(
      PathOf(path.empty() ? "." : path).c_str(), 0,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (directory == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(directory, &info) != 0;
  const int err = known ? 0 : static_cast<int>(GetLastError());
  CloseHandle(directory);
  if (known) {
    id = {.device = info.dwVolumeSerialNumber,
          .inode = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
  }
  return err;
}

int ReadDirectory(int, const std::string& path, PackedNames& names) {
  // Every long name, matched afterwards by the program's own rule: the system's matching would
  // also take the short 8.3 names, and reads "*." its own way.
  std::string pattern = path;
  if (!pattern.empty() && !pattern.ends_with('\\') && !pattern.ends_with('/') &&
      !(pattern.size() == 2 && pattern[1] == ':')) {
    pattern += '\\';
  }
  pattern += '*';
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileExW(PathOf(pattern).c_str(), FindExInfoBasic, &entry,
                                         FindExSearchNameMatch, nullptr, 0);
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
