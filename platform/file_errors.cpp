/*
 * Joins each system's error mapping and message text in one RaiseError call, handing on the
 * caller's file and line.
 */
#include "platform/file_errors.h"

#include <utility>

// Copies both spellings, since a FileName only views text owned elsewhere.
FailureContext ContextOf(FileName name, std::string reason) {
  return {std::string(name.name), std::string(name.typed), std::move(reason)};
}

void RaiseIfSearchCannotAnswer(int err, FileName name, const char* file, unsigned line) {
  // On Linux ENOENT gives 0 and returns to the caller; EMFILE gives kTooManyFiles and is raised.
  if (const int number = SearchFailureNumber(err); number != 0) {
    RaiseError(number, ContextOf(name, SystemErrorText(err)), file, line);
  }
}

void RaiseFileError(int err, FileOperation operation, const char* file, unsigned line) {
  RaiseError(FileErrorNumber(err, operation), {{}, {}, SystemErrorText(err)}, file, line);
}

void RaiseFileError(int err, FileOperation operation, FileName name, const char* file,
                    unsigned line) {
  RaiseError(FileErrorNumber(err, operation), ContextOf(name, SystemErrorText(err)), file, line);
}
