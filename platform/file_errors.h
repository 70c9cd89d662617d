// What a failed file operation of the system means to the user: the system's error code (errno
// on Linux, GetLastError on Windows; "errno" below) turned into the program's error number. This
// is the only place where that mapping is made, one source for each system.
#pragma once

#include <string>
#include <string_view>

enum class FileOperation {
  kOpenForReading,   // the file must exist
  kOpenForCreating,  // the file is created when it does not exist
  kReading,
  kWriting,          // writing, and closing a file that was written
  kSearching,        // looking names up and listing directories
  kLocking,          // taking the lock of a file just opened
};

// The error number for errno err met during operation.
int FileErrorNumber(int err, FileOperation operation);

// Raises the error number of err met during operation, located at the caller.
[[noreturn]] void RaiseFileError(int err, FileOperation operation,
                                 const char* file = __builtin_FILE(),
                                 unsigned line = __builtin_LINE());

// A search of the presence probe that failed with err answers "absent", as the DOS search did,
// unless the run cannot go on and calling the file missing would be a wrong result (EIO,
// EMFILE, ENFILE, ENOMEM): then its error is raised, located at the caller.
void RaiseIfSearchCannotAnswer(int err, const char* file = __builtin_FILE(),
                               unsigned line = __builtin_LINE());

// The file that the file operations act on, by its name as the screens show it, so that the
// failure that ends the run can name it on standard error: set by every open and by the presence
// probe, and kept after the close. Empty: none yet, or the failing call acted on standard output.
void SetFileInUse(std::string_view name);
const std::string& FileInUse();

// The system's reason for the failed call of the last file error raised (SystemErrorText of its
// errno); empty when none was raised.
std::string FailedCallReason();

// The system's own words for errno err (strerror, or the system's message on Windows).
std::string SystemErrorText(int err);
