#include "platform/file_errors.h"

#include "failure/error_messages.h"

// The DOS error codes of int 21h (AX after a call that set the carry).
int FileErrorNumber(int err, FileOperation operation) {
  switch (err) {
    case 0x01:  // function number invalid: what a device answers an operation it lacks
      return kIllegalFunctionCall;
    case 0x02:  // file not found
      // Missing when it was to be created: what is missing is its directory.
      return operation == FileOperation::kOpenForReading ? kFileNotFound : kPathNotFound;
    case 0x03:  // path not found
      return kPathNotFound;
    case 0x04:  // too many open files
      return kTooManyFiles;
    case 0x05:  // access denied
      return kPathFileAccessError;
    case 0x08:  // insufficient memory
      return kOutOfMemory;
    case 0x0F:  // invalid drive
      return kDeviceUnavailable;
    case 0x13:  // disk write-protected
    case 0x20:  // sharing violation
    case 0x21:  // lock violation
      return kPermissionDenied;
    case 0x15:  // drive not ready
      return kDiskNotReady;
    case 0x17:  // data error (CRC)
    case 0x1B:  // sector not found
      return kDiskMediaError;
    case 0x27:  // disk full
      return kDiskFull;
    default:  // write fault (1Dh), read fault (1Eh), general failure (1Fh) and the rest
      return kDeviceIoError;
  }
}

int SearchFailureNumber(int err) {
  switch (err) {
    case 0x04:
    case 0x08:
    // A device that fails the search: its own error (a drive that is not ready, 71).
    case 0x15:
    case 0x17:
    case 0x1B:
    case 0x1D:
    case 0x1E:
    case 0x1F:
      return FileErrorNumber(err, FileOperation::kSearching);
    default:
      return 0;  // no more files, not found, path not found and the rest: absent
  }
}

// DOS has no texts for its codes: the code itself, as DOS books list it.
std::string SystemErrorText(int err) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = "DOS error ";
  text += kDigits[(err >> 4) & 0xF];
  text += kDigits[err & 0xF];
  text += 'h';
  return text;
}
