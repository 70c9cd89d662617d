#include <string>

#include "app/command_line.h"
#include "app/entry.h"
#include "app/run.h"
#include "failure/program_end.h"
#include "platform/conventions.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "platform/system_memory.h"
#include "platform/terminal.h"

namespace {

int arg_count = 0;
char** arg_values = nullptr;

void TakeCommandText() {
  std::string tail, typed_tail;
  if (SystemCommandTail(tail, typed_tail)) {
    SetCommandText(tail, typed_tail);
  } else {
    SetCommandText(JoinArguments(arg_count, arg_values));
    SetArgumentCutAtABlank(ArgumentCutAtABlank(arg_count, arg_values));
  }
}

// The command text, then the run, with nothing left to clean up across it (see ProgramEntry).
void Run() {
  TakeCommandText();
  ProgramEntry();
}

}  // namespace

int main(int argc, char** argv) {
  OpenClosedStandardStreams();
  // The start-up check: memory for a run and for its way out.
  if (!ReserveFailureMemory(kFailureReserveSize)) {
    WriteStandardOutput("Not enough memory to run RECFLIP\r\n", OutputFailure::kLost);
    // Written as it stands: there is no memory to build the line, nor to show its bytes as
    // glyphs, so it goes only where no screen is drawn beside it.
    if (!IsTerminal(1) || !SameTerminal(1, 2)) {
      WriteStandardError("recflip: error 7, Out of memory");
      WriteStandardError(OwnLineEnd());
    }
    return kExitFatal;
  }
  IgnoreBreakKeys();
  IgnoreClosedOutput();
  IgnoreFileSizeLimit();
  arg_count = argc;
  arg_values = argv;
  return RunToTheEnd(Run);
}
