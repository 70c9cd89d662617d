// The program entry and the conversion run.
#pragma once

#include <cstdint>

#include <string>

// Splits the command line, checks the options and runs one conversion, or shows the usage screen
// for options at fault; --help (-h, -?, /?) or --version (-V) as the only word writes the help
// or the version text instead (a failed write is fatal), and neither draws nor touches a
// terminal; among other words either is a fault of the options. Returns after a finished
// conversion or the help or version text, the normal end, since a throw and its unwinding would
// cost every run more than the conversion of a few records; every other path ends through
// EndProgram or RaiseError.
void ProgramEntry();

// The argument that a blank would cut (ArgumentCutAtABlank), set before ProgramEntry: the run
// then ends with the usage screen before anything is opened.
void SetArgumentCutAtABlank(std::string argument);

// After the usage screen, what is wrong with the options, as the standard-error line tells it:
// "-C:3: the mode is 1 or 2", "no word holds -D:", "'-A:my file': a name cannot hold a blank",
// "--help: it must be the only word".
const std::string& UsageFault();

// One conversion (mode 1: Dir.Lst to ASCII, 2: ASCII to Dir.Lst) framed by the run screen:
// the banner, the blinking progress line, the converter, the steady progress line and the
// completion line. Returns only after a finished conversion.
void RunConversion(int16_t mode);

// The words of the command text past the third, as typed, which no slot takes: set by
// ProgramEntry, empty when there are none or the run ends for an argument cut at a blank or for
// the help or the version among other words.
const std::string& WordsDropped();
