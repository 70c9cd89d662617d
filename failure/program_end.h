// The two ends of a run. Every path of the program ends in one of them.
//
// EndProgram: the normal end. Closes every open file (buffered output first), shows the cursor
// again, restores the break keys and exits with status 0.
//
// RaiseError: the one failure channel. It never returns to its caller: it throws a FatalError
// that only the program entry catches, which then calls ReportFatalError. Nothing else in the
// program may catch a FatalError; tests do, to see which error an operation raised.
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

// The caller's file and line are filled in by the compiler (std::source_location is not
// available to clang 14 with this standard library).
ErrorLocation LocationOf(const char* file, unsigned line);

[[noreturn]] void RaiseError(int number, const char* file = __builtin_FILE(),
                             unsigned line = __builtin_LINE());

[[noreturn]] void EndProgram();

// Writes the report of the failure, closes every open file (a failure while closing is reported
// in turn), awaits a key when both standard streams are the console, restores the console and
// the break keys and exits with status 255.
[[noreturn]] void ReportFatalError(const FatalError& failure);
