// What a failed file operation of the system means to the user: the system's error code (errno
// on Linux, GetLastError on Windows, DOS's error code; "errno" below) turned into the program's
// error number. This is the only place where that mapping is made, one source for each system.
#pragma once

#include <string>
#include <string_view>

#include "failure/program_end.h"
#include "platform/file_names.h"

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

// What a failure that concerns name carries (FailureContext): the name, as held and as typed,
// and reason.
FailureContext ContextOf(FileName name, std::string reason = {});

// Raises the error number of err met during operation on name (none: a call that acted on no
// named file, such as a write to standard output), with the system's reason, located at the
// caller.
[[noreturn]] void RaiseFileError(int err, FileOperation operation,
                                 const char* file = __builtin_FILE(),
                                 unsigned line = __builtin_LINE());
[[noreturn]] void RaiseFileError(int err, FileOperation operation, FileName name,
                                 const char* file = __builtin_FILE(),
                                 unsigned line = __builtin_LINE());

// A search of the presence probe for name that failed with err answers "absent", as the DOS
// search did, unless the run cannot go on and calling the file missing would be a wrong result
// (a device's I/O error, too many open files, no memory): then its error is raised, located at
// the caller. The number of such a failure, 0 for "absent", is each system's
// (SearchFailureNumber).
int SearchFailureNumber(int err);
void RaiseIfSearchCannotAnswer(int err, FileName name, const char* file = __builtin_FILE(),
                               unsigned line = __builtin_LINE());

// The system's own words for errno err (strerror, or the system's message on Windows).
std::string SystemErrorText(int err);
