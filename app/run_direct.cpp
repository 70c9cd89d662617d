#include <cstdlib>
#include <string>

#include "app/ends.h"
#include "app/run.h"
#include "platform/files.h"

// Each end is carried out where it is raised, and the process ends there: nothing is unwound.

namespace {

enum class Stage { kRunning, kEnding, kClosing };
Stage stage = Stage::kRunning;
std::string fatal_line;

[[noreturn]] void EndFatallyHere(FatalError failure) {
  switch (stage) {
    case Stage::kRunning:
      stage = Stage::kEnding;
      fatal_line = BeginFatalEnd(failure);
      stage = Stage::kClosing;
      CloseFile();  // forgets the file before it raises, so nothing is left open
      break;
    case Stage::kClosing:
      // The close of the fatal end failed in turn: reported too, and the end goes on.
      stage = Stage::kEnding;
      ReportFailure(failure);
      break;
    case Stage::kEnding:
      // A failure while the end itself is written: nothing more can be told.
      std::exit(kExitFatal);
  }
  stage = Stage::kEnding;
  std::exit(FinishFatalEnd(fatal_line));
}

[[noreturn]] void EndNormallyHere(ExitStatus status) {
  EndNormally(status);  // a failure while closing is raised, and ends fatally
  std::exit(status);
}

}  // namespace

int RunToTheEnd(void (*run)()) {
  SetDirectEnds(EndFatallyHere, EndNormallyHere);
  run();
  EndNormallyHere(kExitNormal);
}
