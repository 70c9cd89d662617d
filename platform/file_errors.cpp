#include "platform/file_errors.h"

#include "failure/program_end.h"

namespace {

std::string file_in_use;
int failed_call_error = 0;  // the system's code of the last file error raised; 0 none

}  // namespace

void RaiseFileError(int err, FileOperation operation, const char* file, unsigned line) {
  failed_call_error = err;
  RaiseError(FileErrorNumber(err, operation), file, line);
}

void SetFileInUse(std::string_view name) { file_in_use.assign(name); }

const std::string& FileInUse() { return file_in_use; }

std::string FailedCallReason() {
  return failed_call_error != 0 ? SystemErrorText(failed_call_error) : std::string();
}
