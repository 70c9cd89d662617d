#include "platform/file_errors.h"

#include <windows.h>

#include "failure/error_messages.h"
#include "failure/program_end.h"

namespace {

constexpr int kQuotaExceeded = 1295;  // ERROR_DISK_QUOTA_EXCEEDED, which mingw-w64 lacks

}  // namespace

int SearchFailureNumber(int err) {
  switch (err) {
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_TOO_MANY_OPEN_FILES:
      return FileErrorNumber(err, FileOperation::kSearching);
    // A device that fails the search: as an I/O error of the search on Linux.
    case ERROR_NOT_READY:
    case ERROR_CRC:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_IO_DEVICE:
      return kDeviceIoError;
    default:
      return 0;  // not found, path not found, access denied and the rest: absent
  }
}

int FileErrorNumber(int err, FileOperation operation) {
  switch (err) {
    case ERROR_FILE_NOT_FOUND:
      // Missing when it was to be created: what is missing is its directory.
      return operation == FileOperation::kOpenForCreating ? kPathNotFound : kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_PATHNAME:
    case ERROR_CANT_RESOLVE_FILENAME:  // a loop of links
      return kPathNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_CANT_ACCESS_FILE:
      return kPathFileAccessError;
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return kPermissionDenied;
    case ERROR_TOO_MANY_OPEN_FILES:
      return kTooManyFiles;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
    case ERROR_FILE_TOO_LARGE:
    case kQuotaExceeded:
      return kDiskFull;
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return kBadFileName;
    case ERROR_DEV_NOT_EXIST:
    case ERROR_INVALID_FUNCTION:  // what a device answers an operation it does not have
      return kDeviceUnavailable;
    case ERROR_NOT_READY:
      return kDiskNotReady;
    case ERROR_CRC:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
      return kDiskMediaError;
    case ERROR_SEM_TIMEOUT:
      return kDeviceTimeout;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return kOutOfMemory;
    default:
      return kDeviceIoError;
  }
}

std::string SystemErrorText(int err) {
  char text[256];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                static_cast<DWORD>(err), 0, text, sizeof text, nullptr);
  // The message ends with a line end of its own.
  while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' ||
                        text[length - 1] == ' ')) {
    --length;
  }
  return std::string(text, length);
}