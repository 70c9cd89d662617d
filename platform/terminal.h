// The terminal and the standard streams, as the console needs them.
//
// On Windows the terminal is the console: descriptors 0-2 stand for the standard handles and
// the controlling terminal is CONOUT$; what is written to it is carried out through the console
// API, cell by cell, and no escape sequence reaches the console.
#pragma once

#include <string_view>

bool IsTerminal(int fd);

// The controlling terminal opened for writing, or -1 when there is none.
int OpenControllingTerminal();

// Whether the terminal cannot be positioned: TERM is "dumb" (an editor's shell buffer, a log
// viewer), so that no escape sequence may reach it.
bool TerminalIsDumb();

// Whether the descriptors a and b are one terminal.
bool SameTerminal(int a, int b);

// Echo off on standard input, a terminal, canonical mode kept: keys typed while the screen is
// drawn stay queued instead of landing on it. The modes found are what a termination or a stop
// puts back, and a continue turns echo off again. RestoreStandardInput puts them back for good.
void QuietStandardInput();
void RestoreStandardInput();

// Writes every byte to a terminal; a failure loses the bytes without a report.
void WriteToTerminal(int fd, std::string_view bytes);

// Writes to a redirected standard output. Bytes that it does not take for lack of space are lost
// without a report; any other failure raises the error number of its errno when
// raise_device_error is set, and loses the bytes otherwise (the fatal error report has no one
// left to tell).
void WriteStandardOutput(std::string_view bytes, bool raise_device_error = true);

// Writes to standard error; a failure loses the bytes without a report.
void WriteStandardError(std::string_view bytes);

struct TerminalSize {
  int rows;
  int columns;
};
// The size of the terminal on fd; 25 x 80 when it cannot be told.
TerminalSize QueryTerminalSize(int fd);

// Whether the locale's character set (LC_CTYPE from the environment) is UTF-8. Asked once; the
// program's own LC_CTYPE is left as it was.
bool LocaleIsUtf8();

// The key prompt's wait, with standard input a terminal: a short pause, typed-ahead keys
// discarded, one key read without echo (Ctrl+C counts as a key), the rest of a multi-byte key
// discarded, the terminal modes restored.
void AwaitKeyPress();
