// The ends of a build with exceptions: thrown, for the entry (and the tests) to catch.
#include <new>

#include "failure/program_end.h"

void DeliverFatalEnd(int number, ErrorLocation location, const FailureContext& context) {
  throw FatalError{number, location, context};
}

void DeliverNormalEnd(ExitStatus status) { throw NormalEnd{status}; }

void DeliverOutOfMemory() { throw std::bad_alloc(); }

void WithMemoryMeaning(int number, void (*work)(void*), void* context, const char* file,
                       unsigned line) {
  try {
    work(context);
  } catch (const std::bad_alloc&) {
    RaiseError(number, file, line);
  }
}
