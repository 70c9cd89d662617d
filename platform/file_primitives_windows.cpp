#include "platform/file_primitives.h"

#include <windows.h>

#include <algorithm>
#include <limits>
#include <string>

#include "failure/error_messages.h"
#include "platform/file_primitives_windows.h"
#include "platform/text_windows.h"

namespace {

HANDLE Handle(SystemFile file) { return reinterpret_cast<HANDLE>(file); }

int LastError() { return static_cast<int>(GetLastError()); }

// Windows locks a byte range for every reader and writer of it, so the lock of a run is one
// byte far past any real size: RECFLIP's runs order themselves on it, and nothing else is
// hindered.
constexpr DWORD kLockOffsetLow = 0xFFFFFFFE;
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;

// The most that one ReadFile or WriteFile is asked for.
constexpr size_t kLargestTransfer = size_t{1} << 30;

HANDLE Open(const std::wstring& path, DWORD access, DWORD disposition) {
  // Other programs may open the file too; RECFLIP's runs order themselves by the lock.
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The file as typed, or, where there is none, a new one under NewFileComponent of its last
// component as typed. INVALID_HANDLE_VALUE with the error set.
HANDLE OpenOrCreate(const FoundName& found, DWORD access) {
  const HANDLE existing = Open(SystemName(Utf16(found.path)), access, OPEN_EXISTING);
  if (existing != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_NOT_FOUND) return existing;
  const std::string_view typed = found.path;
  const std::string path =
      std::string(typed.substr(0, found.last)) + NewFileComponent(typed.substr(found.last));
  return Open(SystemName(Utf16(path)), access, OPEN_ALWAYS);
}

bool HasOverlongComponent(std::wstring_view path) {
  size_t length = 0;
  for (const wchar_t c : path) {
    length = c == L'\\' || c == L'/' ? 0 : length + 1;
    if (length > 255) return true;
  }
  return false;
}

OVERLAPPED At(int64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  return at;
}

bool IsDisk(SystemFile file) { return GetFileType(Handle(file)) == FILE_TYPE_DISK; }

}  // namespace

Opened SystemOpen(FileName name, OpenWay way) {
  const FoundName& found = LookUpName(name);
  // The typed name: the upper-case one shows a character that code page 437 lacks as '?'. No
  // file system of Windows has a component longer than 255 characters.
  if (IsBadFileName(found.path) || HasOverlongComponent(Utf16(found.path))) {
    return {.error = -kBadFileName};
  }
  const HANDLE handle =
      way == OpenWay::kReadExisting
          ? Open(SystemName(Utf16(found.path)), GENERIC_READ, OPEN_EXISTING)
          : OpenOrCreate(found, way == OpenWay::kWriteCreating ? GENERIC_WRITE
                                                               : GENERIC_READ | GENERIC_WRITE);
  if (handle == INVALID_HANDLE_VALUE) {
    // A directory of the name that is not there is the lookup's finding, as on Linux, where the
    // name is resolved before it is opened: no call of the system failed.
    const int err = LastError();
    return {.error = err == ERROR_PATH_NOT_FOUND ? -kPathNotFound : err};
  }
  return {.file = reinterpret_cast<SystemFile>(handle),
          .created = way != OpenWay::kReadExisting};
}

// A device or a pipe has no lock.
int SystemLock(SystemFile file, bool exclusive) {
  if (!IsDisk(file)) return 0;
  OVERLAPPED at{};
  at.Offset = kLockOffsetLow;
  at.OffsetHigh = kLockOffsetHigh;
  if (LockFileEx(Handle(file), exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0, 0, 1, 0, &at) != 0) {
    return 0;
  }
  return LastError();
}

int SystemDescribe(SystemFile file, FileFacts& facts) {
  facts.regular = IsDisk(file);
  facts.size = 0;
  if (!facts.regular) return 0;
  LARGE_INTEGER size;
  if (GetFileSizeEx(Handle(file), &size) == 0) return LastError();
  facts.size = size.QuadPart;
  return 0;
}

int SystemRead(SystemFile file, int64_t offset, std::span<char> into, size_t& got) {
  DWORD read = 0;
  OVERLAPPED at = At(offset);
  const DWORD wanted = static_cast<DWORD>(std::min(into.size(), kLargestTransfer));
  got = 0;
  if (ReadFile(Handle(file), into.data(), wanted, &read, offset == kInOrder ? nullptr : &at) ==
      0) {
    const int err = LastError();
    // The end of the file, and a pipe whose writer has gone: no more bytes.
    return err == ERROR_HANDLE_EOF || err == ERROR_BROKEN_PIPE ? 0 : err;
  }
  got = read;
  return 0;
}

int SystemWrite(SystemFile file, int64_t offset, std::string_view bytes, size_t& put) {
  DWORD written = 0;
  OVERLAPPED at = At(offset);
  const DWORD wanted = static_cast<DWORD>(std::min(bytes.size(), kLargestTransfer));
  put = 0;
  if (WriteFile(Handle(file), bytes.data(), wanted, &written,
                offset == kInOrder ? nullptr : &at) == 0) {
    return LastError();
  }
  put = written;
  return 0;
}

int SystemReserve(SystemFile file, int64_t size) {
  FILE_ALLOCATION_INFO allocation{};
  allocation.AllocationSize.QuadPart = size;
  if (SetFileInformationByHandle(Handle(file), FileAllocationInfo, &allocation,
                                 sizeof allocation) != 0) {
    return 0;
  }
  return ReservationFailure(LastError());
}

int ReservationFailure(int err) {
  // wine answers that the call is not implemented.
  const bool cannot = err == ERROR_INVALID_FUNCTION || err == ERROR_NOT_SUPPORTED ||
                      err == ERROR_INVALID_PARAMETER || err == ERROR_CALL_NOT_IMPLEMENTED;
  return cannot ? kCannotReserve : err;
}

// No limit on file sizes is set for a process.
int SystemSizeLimit(int64_t& most) {
  most = std::numeric_limits<int64_t>::max();
  return 0;
}

// The space free to the caller on the volume of the file's directory.
int SystemFreeSpace(SystemFile file, int64_t& bytes) {
  std::wstring path(32768, L'\0');
  const DWORD length = GetFinalPathNameByHandleW(Handle(file), path.data(),
                                                 static_cast<DWORD>(path.size()), 0);
  if (length == 0 || length >= path.size()) return LastError();
  path.resize(length);
  path.resize(path.find_last_of(L'\\') + 1);
  ULARGE_INTEGER available;
  if (GetDiskFreeSpaceExW(path.c_str(), &available, nullptr, nullptr) == 0) return LastError();
  bytes = static_cast<int64_t>(std::min<ULONGLONG>(
      available.QuadPart, static_cast<ULONGLONG>(std::numeric_limits<int64_t>::max())));
  return 0;
}

int SystemCut(SystemFile file, int64_t size) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = size;
  if (SetFileInformationByHandle(Handle(file), FileEndOfFileInfo, &end, sizeof end) != 0) {
    return 0;
  }
  return LastError();
}

int SystemDuplicate(SystemFile file, SystemFile& copy) {
  HANDLE duplicate = INVALID_HANDLE_VALUE;
  const HANDLE process = GetCurrentProcess();
  if (DuplicateHandle(process, Handle(file), process, &duplicate, 0, FALSE,
                      DUPLICATE_SAME_ACCESS) == 0) {
    return LastError();
  }
  copy = reinterpret_cast<SystemFile>(duplicate);
  return 0;
}

int SystemClose(SystemFile file) { return CloseHandle(Handle(file)) != 0 ? 0 : LastError(); }

int AccessDeniedCode() { return ERROR_ACCESS_DENIED; }

int NoRoomCode() { return ERROR_DISK_FULL; }

int TooLargeCode() { return ERROR_FILE_TOO_LARGE; }

bool IsWriteRefusal(int code) { return code == ERROR_ACCESS_DENIED; }
