#include "platform/process.h"

#include <cstdlib>

// exit() rather than _exit(): nothing is buffered in stdio, and the sanitizers' leak check runs
// from exit().
void ExitProcess(int status) { std::exit(status); }
