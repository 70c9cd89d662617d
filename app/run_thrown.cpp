#include <new>
#include <stdexcept>
#include <string>

#include "app/ends.h"
#include "app/run.h"
#include "failure/error_messages.h"
#include "platform/files.h"

namespace {

// The run up to its normal end, that end's clean-up included: a failure anywhere in it, also
// while the last file is closed, is raised like any other.
ExitStatus RunToTheNormalEnd(void (*run)()) {
  ExitStatus status = kExitNormal;
  try {
    run();
  } catch (const NormalEnd& end) {
    status = end.status;
  }
  EndNormally(status);
  return status;
}

}  // namespace

int RunToTheEnd(void (*run)()) {
  FatalError failure{};
  try {
    return RunToTheNormalEnd(run);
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
  // Ended once the handler is left, so that the exception is freed before the exit.
  const std::string line = BeginFatalEnd(failure);
  try {
    CloseFile();  // forgets the file before it raises, so nothing is left open
  } catch (const FatalError& closing) {
    ReportFailure(closing);
  }
  return FinishFatalEnd(line);
}
