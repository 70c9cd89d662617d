#include "app/ends.h"

#include "console/display.h"
#include "failure/error_messages.h"
#include "platform/files.h"
#include "platform/signals.h"
#include "platform/terminal.h"

namespace {

void Report(const FatalError& failure) {
  ShowReport(FatalReport(failure.number, failure.location.unit, failure.location.position));
}

}  // namespace

void EndNormally() {
  CloseFile();
  FinishConsole();
  RestoreBreakKeys();
}

int EndFatally(const FatalError& failure) {
  UndoUnfinishedAppend();  // the list as it was before the report is written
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
  return kExitFatal;
}
