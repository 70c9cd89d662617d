// The console as the rest of the program sees it: which standard streams are the console, and
// bringing the terminal up to date with the TextConsole model.
//
// When standard output is a terminal, the model is mirrored onto it; when it is redirected, the
// text of WriteText goes to standard output and the other console operations act on the
// controlling terminal (/dev/tty) if there is one, else on nothing. A terminal whose TERM is
// "dumb" is sent the redirected stream, every byte of a text as its glyph, and no escape
// sequence. While the screen is drawn on the terminal that is standard input, echo is off.
#pragma once

#include <string_view>

// Called once, by the entry, before anything is drawn: tells which standard streams are the
// console, sets where the Console's text goes (its cells, or standard output when that is
// redirected) and opens the terminal that mirrors the model, which a termination signal then
// resets.
void StartConsole();

// What StartConsole found; false before it.
bool StandardOutputIsConsole();
bool StandardInputIsConsole();

// Sends every change of the model since the last call to the terminal, in one write. Called
// before the program waits or starts a conversion, so that what the user sees is current.
void FlushConsole();

// Writes bytes of the fatal error report as plain characters where the cursor stands (CR moves to
// column 1, LF to the next row, scrolling as a teletype does); to standard output as they are
// when it is redirected. The terminal is brought up to date at once.
void ShowReport(std::string_view bytes);

// Writes line (ended by LF) to standard error, unless standard error is the terminal that the
// screens are drawn on (standard output), where it would land on the screen. On another
// terminal every byte before the LF that is not 20h-7Eh goes as its glyph, so that no byte of a
// name acts on the terminal; to a file or a pipe the bytes go as they are.
void WriteErrorLine(std::string_view line);

// The console's part of both ends: the terminal brought up to date, colours reset, the cursor
// shown again where the model's cursor stands, the terminal's modes as found. On a terminal that
// standard output is, a cursor left after text on its row then goes to column 1 of the row
// below, once. Safe to call more than once.
void FinishConsole();
