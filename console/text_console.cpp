#include "console/text_console.h"

#include <algorithm>

#include "failure/error_messages.h"
#include "failure/program_end.h"

TextConsole Console;

namespace {

constexpr ConsoleCell Blank(uint8_t attribute) { return {0x20, attribute}; }

void Clear() {
  for (auto& row : Console.cells) row.fill(Blank(Console.attribute));
  Console.cursor_row = 1;
  Console.cursor_column = 1;
  ++Console.clear_count;
}

// The text area (rows 1-24) moves up one row; row 24 comes in blank.
void ScrollTextArea() {
  std::copy(Console.cells.begin() + 1, Console.cells.begin() + kTextAreaRows,
            Console.cells.begin());
  Console.cells[kTextAreaRows - 1].fill(Blank(Console.attribute));
}

void LineBreak() {
  if (Console.cursor_row >= kTextAreaRows) {
    ScrollTextArea();
    Console.cursor_row = kTextAreaRows;
  } else {
    ++Console.cursor_row;
  }
  Console.cursor_column = 1;
}

void PutGlyph(uint8_t byte) {
  if (Console.cursor_column > kScreenColumns) LineBreak();
  Console.cells[Console.cursor_row - 1][Console.cursor_column - 1] = {byte, Console.attribute};
  ++Console.cursor_column;
}

// 1Ch-1Fh: one cell right, left, up or down without writing. Column 81 counts as column 80; the
// moves never take the cursor past the edges of the text area (from row 25 only up and left lead
// into it).
void MoveCursor(uint8_t control) {
  int16_t& row = Console.cursor_row;
  int16_t& column = Console.cursor_column;
  const int16_t shown_column = std::min<int16_t>(column, kScreenColumns);
  switch (control) {
    case 0x1C:
      if (shown_column < kScreenColumns) {
        column = static_cast<int16_t>(shown_column + 1);
      } else if (row < kTextAreaRows) {
        ++row;
        column = 1;
      }
      break;
    case 0x1D:
      if (shown_column > 1) {
        column = static_cast<int16_t>(shown_column - 1);
      } else if (row > 1) {
        --row;
        column = kScreenColumns;
      }
      break;
    case 0x1E:
      if (row > 1) --row;
      break;
    case 0x1F:
      if (row < kTextAreaRows) ++row;
      break;
  }
}

// The fit rule: a text longer than the rest of its row starts on the next one, unless it
// starts in column 1 already.
bool StartsOnNextRow(std::string_view text, int64_t column) {
  return static_cast<int64_t>(text.size()) > kScreenColumns + 1 - column && column > 1;
}

void WriteIntoCells(std::string_view text) {
  if (StartsOnNextRow(text, Console.cursor_column)) LineBreak();
  for (const char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    switch (byte) {
      case 0x07:
        ++Console.bell_count;
        break;
      case 0x09:
        do {
          PutGlyph(0x20);
        } while ((Console.cursor_column - 1) % 8 != 0);
        break;
      case 0x0A:
      case 0x0D:
        LineBreak();
        break;
      case 0x0B:
        Console.cursor_row = 1;
        Console.cursor_column = 1;
        break;
      case 0x0C:
        Clear();
        break;
      case 0x1C:
      case 0x1D:
      case 0x1E:
      case 0x1F:
        MoveCursor(byte);
        break;
      default:
        PutGlyph(byte);
    }
  }
}

// Redirected: the bytes go out as they are, except that a line end is always CR LF; the column
// count stands in for the cursor column of the fit rule.
void WriteIntoOutput(std::string_view text) {
  std::string& out = Console.pending_output;
  int64_t& column = Console.output_column;
  if (StartsOnNextRow(text, column)) {
    out += "\r\n";
    column = 1;
  }
  for (const char c : text) {
    switch (static_cast<uint8_t>(c)) {
      case 0x0A:
      case 0x0D:
        out += "\r\n";
        column = 1;
        break;
      case 0x0B:
      case 0x0C:
        out += c;
        column = 1;
        break;
      case 0x09:
        out += c;
        column = (column - 1) / 8 * 8 + 9;
        break;
      default:
        out += c;
        ++column;
    }
  }
}

// 41 - L / 2, an exact half rounded to the even neighbour (the default rounding mode). From 81
// bytes on that is 0 or less, which is as wrong as 0, so it is passed on as 0 for SetCursor to
// refuse. Worked in integers: the floating-point rounding would cost the program the maths
// library, loaded at every start for this alone.
int16_t CentredColumn(size_t length) {
  if (length >= 81) return 0;
  const auto below = static_cast<int16_t>(41 - (length + 1) / 2);  // 41 - L / 2 rounded down
  return (length % 2 == 0 || below % 2 == 0) ? below : static_cast<int16_t>(below + 1);
}

}  // namespace

void ClearScreen() { Clear(); }

void SetCursor(std::optional<int16_t> row, std::optional<int16_t> col,
               std::optional<int16_t> visible) {
  if ((row && (*row < 1 || *row > kScreenRows)) || (col && (*col < 1 || *col > kScreenColumns)) ||
      (visible && *visible != 0 && *visible != 1)) {
    RaiseError(kIllegalFunctionCall);
  }
  if (row) Console.cursor_row = *row;
  if (col) Console.cursor_column = *col;
  if (visible) Console.cursor_visible = *visible == 1;
}

void SetColours(int16_t fg, int16_t bg) {
  if (fg < 0 || fg > 31 || bg < 0 || bg > 15) RaiseError(kIllegalFunctionCall);
  Console.attribute = static_cast<uint8_t>((fg >= 16 ? 0x80 : 0) | ((bg % 8) << 4) | (fg % 16));
}

void WriteText(std::string_view text) {
  if (Console.output == TextOutput::kStandardOutput) {
    WriteIntoOutput(text);
  } else {
    WriteIntoCells(text);
  }
}

void PrintAt(std::string_view text, int16_t row, int16_t col, int16_t centre, int16_t fg,
             int16_t bg, int16_t blink, int16_t cursor) {
  // fg + 16 past the 16-bit range is out of range all the same.
  if (blink == 1) fg = static_cast<int16_t>(std::min(fg + 16, 32767));
  if (centre == 1) col = CentredColumn(text.size());
  SetCursor(row, col, 0);
  SetColours(fg, bg);
  WriteText(text);
  SetCursor(std::nullopt, std::nullopt, cursor == 1 ? 1 : 0);
  SetColours(7, 0);
}

void TypeText(std::string_view bytes) {
  for (const char c : bytes) {
    switch (c) {
      case '\r':
        Console.cursor_column = 1;
        break;
      case '\n': {
        const int16_t column = Console.cursor_column;
        LineBreak();
        Console.cursor_column = column;
        break;
      }
      default:
        PutGlyph(static_cast<uint8_t>(c));
    }
  }
}
