// For unit tests: which error an operation raised through RaiseError.
#pragma once

#include <functional>

#include "failure/program_end.h"

// The error number that fn raised; 0 when it returned.
inline int RaisedError(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const FatalError& failure) {
    return failure.number;
  }
  return 0;
}
