// The program entry and the conversion run.
#pragma once

#include <cstdint>

// Splits the command line, checks the options and runs one conversion, or shows the usage screen
// (for options at fault, or asked for by --help, -h, -? or /? as the only word) or writes the
// version (--version as the only word). Never returns: every path ends through EndProgram or
// RaiseError.
[[noreturn]] void ProgramEntry();

// One conversion (mode 1: Dir.Lst to ASCII, 2: ASCII to Dir.Lst) framed by the run screen:
// the banner, the blinking progress line, the converter, the steady progress line and the
// completion line. Returns only after a finished conversion.
void RunConversion(int16_t mode);
