// What the fuzz targets share: a property check that stops the run with a message (libFuzzer then
// keeps the input as a crash), and a way to see the error number an operation raised.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "failure/program_end.h"

// Aborts, naming the property, when ok is false.
inline void Require(bool ok, const char* property) {
  if (ok) return;
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

// Runs fn; the error number it raised through RaiseError, or 0 when it returned. Any other
// exception is left to escape, which libFuzzer reports as a crash.
template <typename Fn>
int RaisedError(Fn&& fn) {
  try {
    fn();
  } catch (const FatalError& failure) {
    return failure.number;
  }
  return 0;
}
