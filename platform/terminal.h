// The terminal and the standard streams, as the console needs them.
//
// The screen is presented as cells: each system draws the changes of the 80 x 25 screen that the
// console hands it (runs of cells, the bells, an erase, the cursor) by its own means. On POSIX
// the terminal is sent ECMA-48 sequences; on Windows the terminal is the console: descriptors 0-2
// stand for the standard handles, the controlling terminal is CONOUT$, and the cells are written
// through the console API.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr uint8_t kNormalAttribute = 0x07;  // light grey on black

// One character cell: a code page 437 byte and its PC attribute (bits 0-3 the foreground, 4-6 the
// background, bit 7 blink), in the order of a PC's text buffer, so that a row of cells is a row
// of that buffer.
struct ScreenCell {
  uint8_t character = 0x20;
  uint8_t attribute = kNormalAttribute;
  bool operator==(const ScreenCell&) const = default;
};
static_assert(sizeof(ScreenCell) == 2);

// The whole screen, [row - 1][column - 1].
using ScreenCells = std::array<std::array<ScreenCell, kScreenColumns>, kScreenRows>;

// Cells side by side on one row: screen cells [row - 1][column - 1] on, length of them. Rows and
// columns count from 1 at the terminal's top-left cell.
struct CellRun {
  int row;
  int column;
  int length;
};

struct TerminalSize {
  int rows;
  int columns;
};

// What brings a terminal up to date, carried out in this order: the bells, the cursor hidden, the
// erase, the runs, the cursor placed, the cursor shown.
struct ScreenChanges {
  const ScreenCells* screen = nullptr;  // the cells as the terminal is to show them
  TerminalSize area{kScreenRows, kScreenColumns};  // the part drawn: the terminal's, up to 25 x 80
  bool state_unknown = false;  // the terminal may show anything, its colours and cursor anywhere
  uint32_t bells = 0;
  bool hide_cursor = false;
  bool erase = false;  // every cell of the terminal blank, in attribute 07h
  std::vector<CellRun> runs;  // the cells that changed, inside area; the others are as shown
  int cursor_row = 1;  // where the cursor stands afterwards, inside area
  int cursor_column = 1;
  bool show_cursor = false;
};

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

// Carries out changes on the terminal fd, in one write where the terminal takes bytes; a failure
// loses them without a report. Cells outside a terminal smaller than area are not drawn.
void DrawScreenChanges(int fd, const ScreenChanges& changes);

// Moves the cursor of the terminal fd to column 1 of the row below, the terminal scrolling by one
// on its last row.
void StartNewLine(int fd);

// The terminal fd in its own colours with its cursor shown, as a termination (and a stop) leaves
// it. Safe in a signal handler and on another thread.
void ResetTerminal(int fd);

// What a failed write of standard output does.
enum class OutputFailure : uint8_t {
  kLost,    // nothing: the bytes are lost (the fatal error report has no one left to tell)
  kRaised,  // raises the error number of its errno, but loses the bytes without a report for a
            // lack of space (a full disk, a reader gone): the screens' text is not the result
  kAlwaysRaised,  // raises every failure: the text is all that the run gives (help, version)
};

// Writes to standard output: a redirected one takes the bytes as they are; a terminal (the
// Windows console) takes them as the characters of UTF-8 text, whatever its code page.
void WriteStandardOutput(std::string_view bytes, OutputFailure failure = OutputFailure::kRaised);

// Writes to standard error (on a terminal, as text at its cursor); a failure loses the bytes
// without a report.
void WriteStandardError(std::string_view bytes);

// The size of the terminal on fd; 25 x 80 when it cannot be told.
TerminalSize QueryTerminalSize(int fd);

// Whether the locale's character set (LC_CTYPE from the environment) is UTF-8. Asked once; the
// program's own LC_CTYPE is left as it was.
bool LocaleIsUtf8();

// The key prompt's wait, with standard input a terminal: a short pause, typed-ahead keys
// discarded, one key read without echo (Ctrl+C counts as a key), the rest of a multi-byte key
// discarded, the terminal modes restored.
void AwaitKeyPress();
