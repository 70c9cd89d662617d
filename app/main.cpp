#include <new>
#include <stdexcept>

#include "app/command_line.h"
#include "app/entry.h"
#include "failure/error_messages.h"
#include "failure/program_end.h"
#include "platform/process.h"
#include "platform/signals.h"

int main(int argc, char** argv) {
  OpenClosedStandardStreams();
  IgnoreBreakKeys();
  IgnoreClosedOutput();
  IgnoreFileSizeLimit();
  CommandTail = JoinArguments(argc, argv);
  FatalError failure{};
  try {
    ProgramEntry();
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
  ReportFatalError(failure);
}
