#include <new>
#include <stdexcept>
#include <string>

#include "app/command_line.h"
#include "app/ends.h"
#include "app/entry.h"
#include "console/display.h"
#include "failure/error_messages.h"
#include "failure/program_end.h"
#include "platform/conventions.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "platform/system_memory.h"
#include "platform/terminal.h"

namespace {

// The run up to its normal end, that end's clean-up included: a failure anywhere in it, also
// while the last file is closed, is raised like any other.
ExitStatus RunToTheNormalEnd() {
  ExitStatus status = kExitNormal;
  try {
    ProgramEntry();
  } catch (const NormalEnd& end) {
    status = end.status;
  }
  EndNormally(status);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  OpenClosedStandardStreams();
  // The start-up check: memory for a run and for its way out.
  if (!ReserveFailureMemory(kFailureReserveSize)) {
    WriteStandardOutput("Not enough memory to run RECFLIP\r\n", false);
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
  StartConsole();
  FatalError failure{};
  try {
    std::string tail, typed_tail;
    if (SystemCommandTail(tail, typed_tail)) {
      SetCommandText(tail, typed_tail);
    } else {
      SetCommandText(JoinArguments(argc, argv));
      SetArgumentCutAtABlank(ArgumentCutAtABlank(argc, argv));
    }
    return RunToTheNormalEnd();
  } catch (const FatalError& raised) {
    failure = raised;
  } catch (const std::bad_alloc&) {
    // Memory that the program did not ask for by name (texts, mostly) ran out.
    failure = {kOutOfStringSpace, {}};
  } catch (const std::length_error&) {
    failure = {kOutOfStringSpace, {}};
  } catch (...) {
    // Nothing else is ever thrown; if it were, the program's own state could not be trusted.
    failure = {kStringSpaceCorrupt, {}};
  }
  // Reported once the handler is left, so that the exception is freed before the exit.
  return EndFatally(failure);
}
