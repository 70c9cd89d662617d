#include "platform/file_errors.h"

#include "failure/program_end.h"

void RaiseFileError(int err, FileOperation operation, const char* file, unsigned line) {
  RaiseError(FileErrorNumber(err, operation), file, line);
}
