// TextConsole: the 80 x 25 colour text console as a model in memory, and the operations that
// every screen is built from. The model does no I/O of its own; see console/display.h for how it
// reaches the terminal.
//
// Rows and columns count from 1. Rows 1 to 24 are the text area, which scrolls as a block; row
// 25 never scrolls. An attribute byte is: bits 0-3 foreground, bits 4-6 background, bit 7 blink.
// Column 81 is the deferred-wrap state after a character was written in column 80.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal.h"

inline constexpr int kTextAreaRows = 24;

// The model's cells are what the terminal is given to draw.
using ConsoleCell = ScreenCell;

// Where WriteText puts its bytes.
enum class TextOutput : uint8_t {
  kCells,           // standard output is the console: into the cells
  kStandardOutput,  // standard output is redirected: into pending_output, by the column count
};

struct TextConsole {
  ScreenCells cells{};  // [row-1][col-1]
  uint8_t attribute = kNormalAttribute;  // used for every character written and cell cleared
  int16_t cursor_row = 1;
  int16_t cursor_column = 1;  // 1 to 81
  bool cursor_visible = false;

  TextOutput output = TextOutput::kCells;
  // Redirected output: the bytes written but not yet handed to standard output, and the column
  // count of the fit rule there (1 at the start of an output line; it is not limited to 81).
  std::string pending_output;
  int64_t output_column = 1;
  // Every clearing of the whole screen and every bell, counted so that a terminal that mirrors
  // the model can catch up with them.
  uint32_t clear_count = 0;
  uint32_t bell_count = 0;
};

// The one console of the run. It writes into its cells until the entry, at start, decides its
// output (console/display.h).
extern TextConsole Console;

void ClearScreen();
// Any argument may be absent; a value out of range raises error 5 "Illegal function call".
void SetCursor(std::optional<int16_t> row, std::optional<int16_t> col,
               std::optional<int16_t> visible);
// fg 0-31 (16 and up blink), bg 0-15 (shown modulo 8); else error 5.
void SetColours(int16_t fg, int16_t bg);
// Writes text at the cursor with the current attribute, by the fit rule and the byte rules.
void WriteText(std::string_view text);
// Places text at row and col (or centred when centre is 1) in colour fg on bg; the cursor is
// left hidden after the text unless cursor is 1, and the attribute is back to 07h.
void PrintAt(std::string_view text, int16_t row, int16_t col, int16_t centre, int16_t fg,
             int16_t bg, int16_t blink, int16_t cursor);

// Writes bytes into the cells as a teletype does, for the fatal error report: CR moves to column
// 1, LF to the next row (scrolling like a line break), every other byte is written as its glyph
// with the current attribute and deferred wrap. No fit rule, no other control bytes.
void TypeText(std::string_view bytes);
