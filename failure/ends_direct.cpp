// The ends of a build without exceptions: each is carried out where it is raised, by the
// procedures that the entry set, which end the process.
#include <cstdlib>

#include "failure/error_messages.h"
#include "failure/program_end.h"

namespace {

void (*fatal_end)(FatalError failure) = nullptr;
void (*normal_end)(ExitStatus status) = nullptr;

// What memory that runs out means while WithMemoryMeaning runs its work; number 0: nothing.
struct MemoryMeaning {
  int number = 0;
  const char* file = nullptr;
  unsigned line = 0;
};
MemoryMeaning meaning;

}  // namespace

void SetDirectEnds(void (*fatal)(FatalError failure), void (*normal)(ExitStatus status)) {
  fatal_end = fatal;
  normal_end = normal;
}

// Before the entry has set its procedures nothing can be reported: the status alone.
void DeliverFatalEnd(int number, ErrorLocation location, const FailureContext& context) {
  if (fatal_end == nullptr) std::exit(kExitFatal);
  fatal_end(FatalError{number, location, context});
  std::exit(kExitFatal);
}

void DeliverNormalEnd(ExitStatus status) {
  if (normal_end != nullptr) normal_end(status);
  std::exit(status);
}

void DeliverOutOfMemory() {
  const MemoryMeaning given = meaning;
  meaning = {};
  if (given.number != 0) RaiseError(given.number, given.file, given.line);
  // Memory that the program did not ask for by name (texts, mostly), as the thrown end reports it.
  DeliverFatalEnd(kOutOfStringSpace, {}, {});
}

void WithMemoryMeaning(int number, void (*work)(void*), void* context, const char* file,
                       unsigned line) {
  const MemoryMeaning outer = meaning;
  meaning = {number, file, line};
  work(context);
  meaning = outer;
}
