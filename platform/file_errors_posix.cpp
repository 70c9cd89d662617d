#include "platform/file_errors.h"

#include <cerrno>
#include <cstring>

#include "failure/error_messages.h"
#include "failure/program_end.h"

int FileErrorNumber(int err, FileOperation operation) {
  const bool opening = operation == FileOperation::kOpenForReading ||
                       operation == FileOperation::kOpenForCreating;
  const bool creating = operation == FileOperation::kOpenForCreating;
  switch (err) {
    case ENOLCK:
    case EDEADLK:
      // A lock that cannot be taken at all: the number for a lock violation.
      return operation == FileOperation::kLocking ? kPermissionDenied : kDeviceIoError;
    case ENOENT:
      // A missing directory of the name is found while the name is resolved; what is missing
      // here is the file itself, or, when it was to be created, its directory.
      return operation == FileOperation::kOpenForReading ? kFileNotFound : kPathNotFound;
    case ENOTDIR:
    case ELOOP:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
      return kPathFileAccessError;
    case EROFS:
    case ETXTBSY:
      return kPermissionDenied;
    case EAGAIN:  // a lock, when it comes from an open or from taking one
      return opening || operation == FileOperation::kLocking ? kPermissionDenied : kDeviceIoError;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case ENOSPC:
    case EDQUOT:
      if (creating) return kTooManyFiles;  // no room for the new directory entry
      return operation == FileOperation::kWriting ? kDiskFull : kDeviceIoError;
    case EMLINK:
      return creating ? kTooManyFiles : kDeviceIoError;
    case EFBIG:
    case EINVAL:  // from a write by position past the largest offset the file system holds
      return operation == FileOperation::kWriting ? kDiskFull : kDeviceIoError;
    case ENAMETOOLONG:
      return kBadFileName;
    case ENXIO:
    case ENODEV:
      return kDeviceUnavailable;
    case ENOMEDIUM:
      return kDiskNotReady;
    case EMEDIUMTYPE:
      return kDiskMediaError;
    case ETIMEDOUT:
      return kDeviceTimeout;
    case ENOMEM:
      return kOutOfMemory;
    default:
      return kDeviceIoError;
  }
}

int SearchFailureNumber(int err) {
  const bool cannot = err == EIO || err == EMFILE || err == ENFILE || err == ENOMEM;
  return cannot ? FileErrorNumber(err, FileOperation::kSearching) : 0;
}

std::string SystemErrorText(int err) { return std::strerror(err); }
