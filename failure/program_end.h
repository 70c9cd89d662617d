// The two ends of a run, as the program raises them. Every path of the program ends in one of
// them, and neither returns to its caller: each throws, and only the program entry catches,
// which then closes the files, restores the console and exits (app/ends.h).
//
// EndProgram: the normal end, exit status 0. The entry's own end after a conversion returns
// instead, through ReturnFromTheRun, which is that end without the throw.
//
// RaiseError: the one failure channel. It throws a FatalError; the entry reports it and exits
// with status 255. Nothing else in the program may catch a FatalError or a NormalEnd; tests do,
// to see how an operation ended.
#pragma once

#include <cstdint>

enum ExitStatus : int {
  kExitNormal = 0,
  kExitFatal = 255,
};

// Where a failing operation was called: the code unit (a number for the source file) and the
// position in it (the line). Printed as XXXX:XXXX in the report.
struct ErrorLocation {
  uint16_t unit = 0;
  uint16_t position = 0;
};

struct FatalError {
  int number;
  ErrorLocation location;
};

// What EndProgram throws.
struct NormalEnd {};

// The caller's file and line are filled in by the compiler (std::source_location is not
// available to clang 14 with this standard library).
ErrorLocation LocationOf(const char* file, unsigned line);

// Sets memory aside, at start, for the way out of the run (either end, or memory that runs out);
// false when there is not even that much. Both ends give it back as they throw.
bool ReserveFailureMemory();

[[noreturn]] void RaiseError(int number, const char* file = __builtin_FILE(),
                             unsigned line = __builtin_LINE());

[[noreturn]] void EndProgram();

// The normal end where the run returns to the entry by itself: gives the reserve back as
// EndProgram does, without the throw (a tenth of the instructions of a one-record run).
void ReturnFromTheRun();
