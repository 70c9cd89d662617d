// The two ends of a run, as the program raises them. Every path of the program ends in one of
// them, and neither returns to its caller: each throws, and only the program entry catches,
// which then closes the files, restores the console and exits (app/ends.h). A build without
// exceptions (DOS, whose 64 KiB of code cannot hold the runtime that unwinding needs) carries
// each end out where it is raised instead, through the entry's own procedures, and the process
// ends there (ends_direct.cpp; ends_thrown.cpp throws).
//
// EndProgram: the normal end, after a conversion and at every place where the program decides
// to stop; its exit status says which (0, 1 or 2 below).
//
// RaiseError: the one failure channel. It throws a FatalError; the entry reports it and exits
// with status 255. Nothing else in the program may catch a FatalError or a NormalEnd; tests do,
// to see how an operation ended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum ExitStatus : int {
  kExitNormal = 0,    // a finished conversion; the help or the version asked for
  kExitNotFound = 1,  // the source file is not there; nothing was opened or created
  kExitUsage = 2,     // the options are at fault: the usage screen
  kExitFatal = 255,   // a fatal error
};

// Where a failing operation was called: the code unit (a number for the source file) and the
// position in it (the line; 0 in a source of one system's own, whose lines the other system's
// program does not share). Printed as XXXX:XXXX in the report.
struct ErrorLocation {
  uint16_t unit = 0;
  uint16_t position = 0;
};

// What a fatal error concerns, filled where it is raised: the file that the failing call acted
// on, as the program holds it (upper case) and as typed (empty: none given), both empty where
// it acted on none; and the system's own words for the failed call, empty where none failed.
struct FailureContext {
  std::string file;
  std::string typed_file;
  std::string reason;
};

struct FatalError {
  int number;
  ErrorLocation location;
  FailureContext context = {};
};

// What EndProgram throws.
struct NormalEnd {
  ExitStatus status;
};

// The caller's file and line are filled in by the compiler (std::source_location is not
// available to clang 14 with this standard library).
ErrorLocation LocationOf(const char* file, unsigned line);

// Sets size bytes aside, at start, for the way out of the run (either end, or memory that runs
// out); false when there is not even that much. Both ends give it back as they throw.
bool ReserveFailureMemory(size_t size);

[[noreturn]] void RaiseError(int number, const char* file = __builtin_FILE(),
                             unsigned line = __builtin_LINE());
[[noreturn]] void RaiseError(int number, const FailureContext& context,
                             const char* file = __builtin_FILE(),
                             unsigned line = __builtin_LINE());

[[noreturn]] void EndProgram(ExitStatus status = kExitNormal);

// Runs work(context); memory that runs out during it raises number, located at the caller (the
// line table's 7, a text line's 14), where otherwise it would be memory that the program did not
// ask for by name.
void WithMemoryMeaning(int number, void (*work)(void*), void* context,
                       const char* file = __builtin_FILE(), unsigned line = __builtin_LINE());
template <typename Work>
void OnMemoryShortage(int number, Work work, const char* file = __builtin_FILE(),
                      unsigned line = __builtin_LINE()) {
  WithMemoryMeaning(number, [](void* c) { (*static_cast<Work*>(c))(); }, &work, file, line);
}

// How an end leaves the place that raised it, for the build's kind: thrown, or carried out by
// the procedures that the entry set with SetDirectEnds (a build without exceptions only).
// Memory that ran out with no meaning given: std::bad_alloc thrown, or "Out of string space".
[[noreturn]] void DeliverFatalEnd(int number, ErrorLocation location, const FailureContext& context);
[[noreturn]] void DeliverNormalEnd(ExitStatus status);
[[noreturn]] void DeliverOutOfMemory();
void SetDirectEnds(void (*fatal)(FatalError failure), void (*normal)(ExitStatus status));
