// The fuzz targets' property check: it stops the run with a message, and libFuzzer then keeps the
// input as a crash. Which error an operation raised is seen with tests/raised_error.h.
#pragma once

#include <cstdio>
#include <cstdlib>

// Aborts, naming the property, when ok is false.
inline void Require(bool ok, const char* property) {
  if (ok) return;
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}
