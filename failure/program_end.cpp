#include "failure/program_end.h"

#include <string_view>

#include "console/display.h"
#include "failure/error_messages.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "platform/terminal.h"

namespace {

// A stable number for a source file: a 16-bit hash of its base name, so that the unit of one
// file does not change when other files are added or edited.
uint16_t UnitNumber(std::string_view file_name) {
  const size_t slash = file_name.find_last_of('/');
  if (slash != std::string_view::npos) file_name.remove_prefix(slash + 1);
  uint32_t hash = 2166136261u;
  for (const char c : file_name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return static_cast<uint16_t>(hash ^ (hash >> 16));
}

void CloseFilesReportingFailures() {
  // CloseAllFiles forgets a file before it raises, so this loop ends.
  for (;;) {
    try {
      CloseAllFiles();
      return;
    } catch (const FatalError& failure) {
      ShowReport(FatalReport(failure.number, failure.location.unit, failure.location.position));
    }
  }
}

}  // namespace

ErrorLocation LocationOf(const char* file, unsigned line) {
  return {UnitNumber(file), static_cast<uint16_t>(line)};
}

void RaiseError(int number, const char* file, unsigned line) {
  throw FatalError{number, LocationOf(file, line)};
}

void EndProgram() {
  CloseAllFiles();
  FinishConsole();
  RestoreBreakKeys();
  ExitProcess(kExitNormal);
}

void ReportFatalError(const FatalError& failure) {
  ShowReport(FatalReport(failure.number, failure.location.unit, failure.location.position));
  CloseFilesReportingFailures();
  if (StandardInputIsConsole() && StandardOutputIsConsole()) {
    ShowReport("\r\nHit any key to return to system");
    AwaitKeyPress();
    ShowReport("\r\n");
  }
  FinishConsole();
  RestoreBreakKeys();
  ExitProcess(kExitFatal);
}
