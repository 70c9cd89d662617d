// What the system's users expect of a console program's own lines: how a line ends, where the
// manual is, which arrow a plain text can show, and the environment's switch that keeps the
// program off the terminal.
#pragma once

#include <string_view>

// The end of each of the program's own lines (help, version, the standard-error line, the
// warnings): LF, or CR LF where the system's texts end so.
std::string_view OwnLineEnd();

// Where the whole manual is, as a user is told in the help text and the standard-error line.
std::string_view ManualPlace();

// The arrow of "Dir.Lst -> Ascii" in plain text: the locale's own where it has one, else "->".
std::string_view PlainArrow();

// The advice that a name which holds a quote or a blank is given: such a name cannot be typed.
std::string_view BlankNameAdvice();

// Whether RECFLIP_CONSOLE=none is in the environment: nothing is drawn on or sent to the
// terminal or console window, the screens' texts go to standard output as redirected output,
// and no key is awaited.
bool ConsoleTurnedOff();
