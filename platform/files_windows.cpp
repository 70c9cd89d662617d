#include "platform/files.h"

#include <windows.h>

#include <algorithm>
#include <optional>

#include "failure/error_messages.h"
#include "failure/program_end.h"
#include "platform/file_errors.h"
#include "platform/file_names.h"
#include "platform/signals.h"
#include "platform/text_windows.h"

namespace {

struct OpenFileState {
  HANDLE handle = INVALID_HANDLE_VALUE;
  bool read_only = false;  // a kReadWriteCreate file that may not be written
  bool regular = true;     // a file on a disk, not a pipe or a device
};

OpenFileState TheOpenFile;

// What an unfinished append needs to be put back. A console event (close, logoff, shutdown) puts
// it back on a thread of its own while the program runs on: the guard keeps the two apart, and
// once that thread has put the file back the program writes no more to it, until the process
// ends.
struct AppendUndo {
  SRWLOCK guard = SRWLOCK_INIT;
  bool armed = false;
  bool writes_ended = false;
  DWORD program_thread = 0;
  HANDLE handle = INVALID_HANDLE_VALUE;
  int64_t old_size = 0;
  int64_t kept_at = 0;
  char kept[96];
  size_t kept_size = 0;
};

AppendUndo Unfinished;

// Windows locks a byte range for every reader and writer of it, so the lock of a run is one
// byte far past any real size: RECFLIP's runs order themselves on it, and nothing else is
// hindered.
constexpr DWORD kLockOffsetLow = 0xFFFFFFFE;
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;

// The most that one ReadFile or WriteFile is asked for.
constexpr size_t kLargestTransfer = size_t{1} << 30;

int LastError() { return static_cast<int>(GetLastError()); }

HANDLE Open(const std::wstring& path, DWORD access, DWORD disposition) {
  // Other programs may open the file too; RECFLIP's runs order themselves by the lock.
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The file as typed, or, where there is none, a new one under the name as it stands: the
// directories as typed, the last component upper-case. INVALID_HANDLE_VALUE with the error set.
HANDLE OpenOrCreate(FileName name, const FoundName& found, DWORD access) {
  const HANDLE existing = Open(SystemName(Utf16(found.path)), access, OPEN_EXISTING);
  if (existing != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_NOT_FOUND) return existing;
  size_t last = name.name.size();
  while (last > 0 && name.name[last - 1] != '\\' && name.name[last - 1] != '/') --last;
  if (last == 0 && name.name.size() >= 2 && name.name[1] == ':') last = 2;
  const std::string_view upper = name.name.substr(last);
  // A character that code page 437 lacks stands as '?' in the upper-case name, which no file
  // may be called.
  if (IsBadFileName(upper)) RaiseError(kBadFileName);
  const std::wstring path = Utf16(found.path.substr(0, found.last)) + GlyphText(upper);
  return Open(SystemName(path), access, OPEN_ALWAYS);
}

// The failure of an open. A directory of the name that is not there is the lookup's finding, as
// on Linux, where the name is resolved before it is opened: no call of the system failed.
[[noreturn]] void RaiseOpenError(FileOperation operation) {
  const int err = LastError();
  if (err == ERROR_PATH_NOT_FOUND) RaiseError(kPathNotFound);
  RaiseFileError(err, operation);
}

bool HasOverlongComponent(std::wstring_view path) {
  size_t length = 0;
  for (const wchar_t c : path) {
    length = c == L'\\' || c == L'/' ? 0 : length + 1;
    if (length > 255) return true;
  }
  return false;
}

int TakeLock(HANDLE handle, bool exclusive) {
  OVERLAPPED at{};
  at.Offset = kLockOffsetLow;
  at.OffsetHigh = kLockOffsetHigh;
  if (LockFileEx(handle, exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0, 0, 1, 0, &at) != 0) return 0;
  return LastError();
}

OVERLAPPED At(int64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  return at;
}

// Writes every byte, at offset or else in order; 0 when done, else the error of the failure.
int WriteFully(HANDLE handle, const char* bytes, size_t size, std::optional<int64_t> offset) {
  while (size > 0) {
    const DWORD wanted = static_cast<DWORD>(std::min(size, kLargestTransfer));
    DWORD written = 0;
    OVERLAPPED at = At(offset.value_or(0));
    if (WriteFile(handle, bytes, wanted, &written, offset ? &at : nullptr) == 0) {
      return LastError();
    }
    if (written == 0) return ERROR_DISK_FULL;  // nothing taken: no room
    bytes += written;
    size -= written;
    if (offset) *offset += written;
  }
  return 0;
}

size_t ReadFully(std::span<char> into, std::optional<int64_t> offset) {
  size_t total = 0;
  while (total < into.size()) {
    const DWORD wanted = static_cast<DWORD>(std::min(into.size() - total, kLargestTransfer));
    DWORD read = 0;
    OVERLAPPED at = At(offset.value_or(0) + static_cast<int64_t>(total));
    if (ReadFile(TheOpenFile.handle, into.data() + total, wanted, &read, offset ? &at : nullptr) ==
        0) {
      const DWORD err = GetLastError();
      // The end of the file, and a pipe whose writer has gone: no more bytes.
      if (err == ERROR_HANDLE_EOF || err == ERROR_BROKEN_PIPE) break;
      RaiseFileError(static_cast<int>(err), FileOperation::kReading);
    }
    if (read == 0) break;
    total += read;
  }
  return total;
}

// Closes the open file and forgets it; the error of a failed close, or 0. An append that got
// this far is whole: nothing is put back from here on.
int CloseOpenFile() {
  AcquireSRWLockExclusive(&Unfinished.guard);
  Unfinished.armed = false;
  const HANDLE handle = TheOpenFile.handle;
  TheOpenFile = OpenFileState{};
  const int err = CloseHandle(handle) != 0 ? 0 : LastError();
  ReleaseSRWLockExclusive(&Unfinished.guard);
  return err;
}

[[noreturn]] void CloseAndRaise(int err, FileOperation operation) {
  CloseOpenFile();
  RaiseFileError(err, operation);
}

// Sets the end of the file at size. 0, or the error.
int CutTo(HANDLE handle, int64_t size) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = size;
  if (SetFileInformationByHandle(handle, FileEndOfFileInfo, &end, sizeof end) != 0) return 0;
  return LastError();
}

// Reserves the space of size bytes without changing the file's size: a full disk or quota is
// found before a byte changes. A file system that cannot reserve has nothing reserved. 0, or the
// error.
int ReserveSpace(HANDLE handle, int64_t size) {
  if (size == 0) return 0;
  FILE_ALLOCATION_INFO allocation{};
  allocation.AllocationSize.QuadPart = size;
  if (SetFileInformationByHandle(handle, FileAllocationInfo, &allocation, sizeof allocation) !=
      0) {
    return 0;
  }
  const int err = LastError();
  // wine answers that the call is not implemented.
  const bool cannot_reserve = err == ERROR_INVALID_FUNCTION || err == ERROR_NOT_SUPPORTED ||
                              err == ERROR_INVALID_PARAMETER || err == ERROR_CALL_NOT_IMPLEMENTED;
  return cannot_reserve ? 0 : err;
}

}  // namespace

void OpenFile(FileName name, FileAccess access) {
  CloseFile();  // one file at a time
  SetFileInUse(name.name);
  const FoundName& found = LookUpName(name);
  // The typed name: the upper-case one shows a character that code page 437 lacks as '?'. No
  // file system of Windows has a component longer than 255 characters.
  if (IsBadFileName(found.path) || HasOverlongComponent(Utf16(found.path))) {
    RaiseError(kBadFileName);
  }

  HANDLE handle = INVALID_HANDLE_VALUE;
  bool read_only = false;
  switch (access) {
    case FileAccess::kRead:
      handle = Open(SystemName(Utf16(found.path)), GENERIC_READ, OPEN_EXISTING);
      if (handle == INVALID_HANDLE_VALUE) {
        RaiseOpenError(FileOperation::kOpenForReading);
      }
      break;
    case FileAccess::kReplaceText:
      // Not emptied by the open: the old text stays whole until ReplaceText has its space.
      handle = OpenOrCreate(name, found, GENERIC_WRITE);
      if (handle == INVALID_HANDLE_VALUE) {
        RaiseOpenError(FileOperation::kOpenForCreating);
      }
      break;
    case FileAccess::kReadWriteCreate:
      handle = OpenOrCreate(name, found, GENERIC_READ | GENERIC_WRITE);
      if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
        // An existing file that may not be written can still be read.
        handle = Open(SystemName(Utf16(found.path)), GENERIC_READ, OPEN_EXISTING);
        if (handle == INVALID_HANDLE_VALUE) {
          RaiseFileError(ERROR_ACCESS_DENIED, FileOperation::kOpenForCreating);
        }
        read_only = true;
      }
      if (handle == INVALID_HANDLE_VALUE) {
        RaiseOpenError(FileOperation::kOpenForCreating);
      }
      break;
  }
  TheOpenFile = OpenFileState{
      .handle = handle, .read_only = read_only, .regular = GetFileType(handle) == FILE_TYPE_DISK};
  // A file may have just been created: what was learnt of its directory no longer holds.
  if (access != FileAccess::kRead) ForgetNames();

  // Locked before the size is taken or a byte written: shared while read, exclusive while
  // written. A device or a pipe has no lock. A failure closes the file untouched.
  if (!TheOpenFile.regular) return;
  const bool writing = access != FileAccess::kRead && !read_only;
  if (const int err = TakeLock(handle, writing); err != 0) {
    CloseAndRaise(err, FileOperation::kLocking);
  }
}

bool OpenFileIsRegular() { return TheOpenFile.regular; }

int64_t OpenFileSize() {
  if (!TheOpenFile.regular) return 0;
  LARGE_INTEGER size;
  if (GetFileSizeEx(TheOpenFile.handle, &size) == 0) {
    RaiseFileError(LastError(), FileOperation::kReading);
  }
  return size.QuadPart;
}

size_t ReadAt(int64_t offset, std::span<char> into) { return ReadFully(into, offset); }

size_t ReadNext(std::span<char> into) { return ReadFully(into, std::nullopt); }

void ReplaceText(std::string_view text) {
  const HANDLE handle = TheOpenFile.handle;
  const auto size = static_cast<int64_t>(text.size());
  if (TheOpenFile.regular) {
    if (const int err = ReserveSpace(handle, size); err != 0) {
      CloseAndRaise(err, FileOperation::kWriting);
    }
  }
  if (const int err = WriteFully(handle, text.data(), text.size(),
                                 TheOpenFile.regular ? std::optional<int64_t>(0) : std::nullopt);
      err != 0) {
    CloseAndRaise(err, FileOperation::kWriting);
  }
  if (TheOpenFile.regular) {
    if (const int err = CutTo(handle, size); err != 0) CloseAndRaise(err, FileOperation::kWriting);
  }
}

void BeginAppend(int64_t offset) {
  if (TheOpenFile.read_only || !TheOpenFile.regular) return;
  const int64_t old_size = OpenFileSize();
  Unfinished.handle = TheOpenFile.handle;
  Unfinished.old_size = old_size;
  Unfinished.kept_at = offset;
  const int64_t covered = std::clamp<int64_t>(old_size - offset, 0, sizeof Unfinished.kept);
  Unfinished.kept_size = ReadAt(offset, {Unfinished.kept, static_cast<size_t>(covered)});
  Unfinished.program_thread = GetCurrentThreadId();
  CatchTermination();
  AcquireSRWLockExclusive(&Unfinished.guard);
  Unfinished.armed = true;
  ReleaseSRWLockExclusive(&Unfinished.guard);
}

void WriteAt(int64_t offset, std::string_view bytes) {
  if (TheOpenFile.read_only) RaiseFileError(ERROR_ACCESS_DENIED, FileOperation::kWriting);
  AcquireSRWLockExclusive(&Unfinished.guard);
  if (Unfinished.writes_ended) {
    ReleaseSRWLockExclusive(&Unfinished.guard);
    Sleep(INFINITE);  // the process is ending with the file put back
  }
  const int err = WriteFully(TheOpenFile.handle, bytes.data(), bytes.size(),
                             TheOpenFile.regular ? std::optional<int64_t>(offset) : std::nullopt);
  ReleaseSRWLockExclusive(&Unfinished.guard);
  if (err != 0) RaiseFileError(err, FileOperation::kWriting);
}

void UndoUnfinishedAppend() {
  const DWORD saved_error = GetLastError();
  AcquireSRWLockExclusive(&Unfinished.guard);
  if (Unfinished.armed) {
    // Cut first: a write back within the old length cannot fail for want of space.
    CutTo(Unfinished.handle, Unfinished.old_size);
    WriteFully(Unfinished.handle, Unfinished.kept, Unfinished.kept_size, Unfinished.kept_at);
    Unfinished.armed = false;
    if (GetCurrentThreadId() != Unfinished.program_thread) Unfinished.writes_ended = true;
  }
  ReleaseSRWLockExclusive(&Unfinished.guard);
  SetLastError(saved_error);
}

void CloseFile() {
  if (TheOpenFile.handle == INVALID_HANDLE_VALUE) return;
  const int err = CloseOpenFile();
  if (err != 0) RaiseFileError(err, FileOperation::kWriting);
}
