#include "app/ends.h"

#include <string>

#include "app/options.h"
#include "console/display.h"
#include "convert/program_values.h"
#include "failure/error_messages.h"
#include "platform/file_errors.h"
#include "platform/files.h"
#include "platform/signals.h"
#include "platform/terminal.h"

namespace {

void Report(const FatalError& failure) {
  ShowReport(FatalReport(failure.number, failure.location.unit, failure.location.position));
}

// The source that the run looked for: the list file in mode 1, the ASCII file in mode 2.
const std::string& SourceName() {
  return ModeValue(Program.ConversionMode) == 2 ? Program.AsciiFile : Program.ListFile;
}

}  // namespace

void EndNormally(ExitStatus status) {
  CloseFile();
  FinishConsole();
  RestoreBreakKeys();
  if (status == kExitNotFound) WriteErrorLine("recflip: " + SourceName() + ": not found\n");
  if (status == kExitUsage) WriteErrorLine("recflip: the options are at fault; see recflip(1)\n");
}

int EndFatally(const FatalError& failure) {
  UndoUnfinishedAppend();  // the list as it was before the report is written
  // Taken before the close, which may fail in turn: the line tells of the first failure.
  const std::string line = FatalErrorLine(failure.number, FileInUse(), FailedCallReason());
  Report(failure);
  try {
    CloseFile();  // forgets the file before it raises, so nothing is left open
  } catch (const FatalError& closing) {
    Report(closing);
  }
  if (StandardInputIsConsole() && StandardOutputIsConsole()) {
    ShowReport("\r\nHit any key to return to system");
    AwaitKeyPress();
    ShowReport("\r\n");
  }
  FinishConsole();
  RestoreBreakKeys();
  WriteErrorLine(line);
  return kExitFatal;
}
