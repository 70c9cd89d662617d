// The console model under any sequence of console operations with any texts and arguments, both
// into the cells and redirected to standard output.
//
// The console starts in a state drawn from the input (every cell distinct, any cursor, any
// attribute). Checked after each operation:
// - every failure is error 5, raised exactly for an argument out of range; a failing PrintAt
//   changes no cell and leaves the attribute as it was (a bad row or column changes nothing);
// - after any PrintAt that returns, the attribute is 07h and the cursor hidden unless asked for;
// - PrintAt or WriteText of a text of glyph bytes and tabs, where nothing scrolls, writes exactly
//   its cells in its colour, in row order from its place (or from the next row by the fit rule),
//   a tab as blanks to the next tab stop, changes no other cell and leaves the cursor right
//   after the text;
// - the same PrintAt in two colours changes the same cells: the characters agree everywhere and
//   the attributes differ only where each wrote its own;
// - row 25 changes only when it is written on or cleared;
// - redirected, PrintAt and WriteText change no cell; their output holds the text's bytes in
//   order, each CR or LF as CR LF, with one more CR LF in front when the fit rule breaks, and the
//   column count follows bytes, tabs and line ends;
// - ClearScreen blanks every cell in the current attribute and homes the cursor; SetCursor and
//   SetColours set exactly what they are given.
// The fit rule, the centred column, the attribute byte and the redirected bytes are those of the
// independent models in tests/rule_models.h.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <optional>
#include <string>
#include <string_view>

#include "console/text_console.h"
#include "failure/error_messages.h"
#include "fuzz/fuzz_check.h"
#include "tests/raised_error.h"
#include "tests/rule_models.h"

namespace {

// A byte written as its glyph, or a tab (blanks up to the next tab stop): what the exact check
// of a text's cells covers.
bool FillsCells(char c) {
  const auto byte = static_cast<uint8_t>(c);
  return !(byte == 0x07 || (byte >= 0x0A && byte <= 0x0D) || (byte >= 0x1C && byte <= 0x1F));
}

// Mostly values in or near the range, sometimes any 16-bit value.
int16_t Argument(FuzzedDataProvider& provider, int16_t low, int16_t high) {
  if (provider.ConsumeIntegralInRange<int>(0, 7) == 0) return provider.ConsumeIntegral<int16_t>();
  return provider.ConsumeIntegralInRange<int16_t>(static_cast<int16_t>(low - 2),
                                                  static_cast<int16_t>(high + 2));
}

bool SameCells(const TextConsole& a, const TextConsole& b) { return a.cells == b.cells; }

bool CellsOfRowAgree(const TextConsole& a, const TextConsole& b, int row) {
  return a.cells[row - 1] == b.cells[row - 1];
}

struct PrintArguments {
  std::string text;
  int16_t row, col, centre, fg, bg, blink, cursor;
};

PrintArguments DrawPrint(FuzzedDataProvider& provider) {
  PrintArguments print;
  print.row = Argument(provider, 1, 25);
  print.col = Argument(provider, 1, 80);
  print.centre = provider.ConsumeBool() ? int16_t{1} : Argument(provider, 0, 1);
  print.fg = Argument(provider, 0, 31);
  print.bg = Argument(provider, 0, 15);
  print.blink = Argument(provider, 0, 1);
  print.cursor = Argument(provider, 0, 1);
  print.text = provider.ConsumeRandomLengthString(300);
  return print;
}

int Print(const PrintArguments& p) {
  return RaisedError([&] { PrintAt(p.text, p.row, p.col, p.centre, p.fg, p.bg, p.blink, p.cursor); });
}

// The characters that a text of glyph bytes and tabs puts into the cells from the row-major
// index first (from 0) on. Rows are 80 cells, a multiple of the tab stops' 8, so a tab fills
// blanks up to the next multiple of 8 of the index.
std::string CellsFilled(std::string_view text, int first) {
  std::string cells;
  for (const char c : text) {
    if (c != '\t') {
      cells += c;
      continue;
    }
    do {
      cells += ' ';
    } while ((first + cells.size()) % 8 != 0);
  }
  return cells;
}

// A text of glyph bytes and tabs written from the cursor at (row, column), where nothing
// scrolls: exactly its cells, in attribute, and the cursor right after it. Column 81 (deferred
// wrap) needs no case of its own: any text breaks the line there by the fit rule.
void CheckRun(const TextConsole& before, std::string_view text, uint8_t attribute, int row,
              int column) {
  if (model::StartsOnNextRow(text.size(), column)) {
    if (row >= kTextAreaRows) return;  // the fit rule's line break scrolls
    ++row;
    column = 1;
  }
  const int first = (row - 1) * kScreenColumns + (column - 1);
  const std::string cells = CellsFilled(text, first);
  // A line break below row 24, or from row 25, would scroll.
  const int last_row = row == kScreenRows ? kScreenRows : kTextAreaRows;
  if (first + static_cast<int64_t>(cells.size()) > last_row * kScreenColumns) return;

  TextConsole expected = before;
  for (size_t i = 0; i < cells.size(); ++i) {
    const int cell = first + static_cast<int>(i);
    expected.cells[cell / kScreenColumns][cell % kScreenColumns] = {
        static_cast<uint8_t>(cells[i]), attribute};
  }
  Require(SameCells(Console, expected), "a text writes exactly its cells, in its colour");
  if (cells.empty()) {
    Require(Console.cursor_row == row && Console.cursor_column == column,
            "an empty text leaves the cursor");
  } else {
    const int last = first + static_cast<int>(cells.size()) - 1;
    Require(Console.cursor_row == last / kScreenColumns + 1 &&
                Console.cursor_column == last % kScreenColumns + 2,
            "the cursor stands right after the text");
  }
}

// The column count of redirected output, followed here from call to call by the model.
int64_t OutputColumn = 1;

void CheckRedirected(const TextConsole& before, std::string_view text) {
  Require(SameCells(Console, before), "redirected text changes no cell");
  const std::string& output = Console.pending_output;
  Require(output.starts_with(before.pending_output), "output is only added to");
  std::string_view added(output);
  added.remove_prefix(before.pending_output.size());
  const model::Redirected expected = model::RedirectedOutput(text, OutputColumn);
  OutputColumn = expected.column;
  Require(added == expected.bytes, "redirected text is its bytes, each CR or LF as CR LF");
  Require(Console.output_column == OutputColumn, "the output column counts bytes, tabs and line ends");
}

void CheckPrintAt(const PrintArguments& p) {
  const TextConsole before = Console;
  const int error = Print(p);
  const int fg = p.blink == 1 ? p.fg + 16 : p.fg;
  const int64_t column = p.centre == 1 ? model::CentredColumn(p.text.size()) : p.col;
  const bool place_ok = p.row >= 1 && p.row <= kScreenRows && column >= 1 && column <= kScreenColumns;
  const bool colour_ok = fg >= 0 && fg <= 31 && p.bg >= 0 && p.bg <= 15;
  Require(error == (place_ok && colour_ok ? 0 : kIllegalFunctionCall),
          "PrintAt fails, with 5, exactly for an argument out of range");
  const uint8_t attribute = colour_ok ? model::Attribute(fg, p.bg) : 0;
  const bool redirected = Console.output == TextOutput::kStandardOutput;

  if (error != 0) {
    Require(SameCells(Console, before) && Console.attribute == before.attribute &&
                Console.pending_output == before.pending_output,
            "a failing PrintAt changes no cell and not the attribute");
    if (!place_ok) {
      Require(Console.cursor_row == before.cursor_row &&
                  Console.cursor_column == before.cursor_column &&
                  Console.cursor_visible == before.cursor_visible,
              "a bad place changes nothing");
    } else {
      Require(Console.cursor_row == p.row && Console.cursor_column == column &&
                  !Console.cursor_visible,
              "a bad colour fails after the cursor was placed and hidden");
    }
    return;
  }
  Require(Console.attribute == kNormalAttribute, "after PrintAt the attribute is 07h");
  Require(Console.cursor_visible == (p.cursor == 1), "after PrintAt the cursor is hidden unless asked for");
  Require(Console.cursor_row >= 1 && Console.cursor_row <= kScreenRows &&
              Console.cursor_column >= 1 && Console.cursor_column <= kScreenColumns + 1,
          "the cursor stays on the screen");

  if (redirected) {
    CheckRedirected(before, p.text);
    return;
  }
  if (std::all_of(p.text.begin(), p.text.end(), FillsCells)) {
    CheckRun(before, p.text, attribute, p.row, static_cast<int>(column));
  }
  if (p.row != kScreenRows && p.text.find('\x0c') == std::string::npos) {
    Require(CellsOfRowAgree(Console, before, kScreenRows), "row 25 changes only when written or cleared");
  }

  // The same call in another colour covers the same cells.
  const TextConsole first = Console;
  Console = before;
  PrintArguments other = p;
  other.blink = 0;
  other.fg = static_cast<int16_t>((fg + 1) % 32);
  other.bg = static_cast<int16_t>((p.bg + 3) % 16);
  Require(Print(other) == 0, "another colour in range is accepted");
  const uint8_t other_attribute = model::Attribute(other.fg, other.bg);
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenColumns; ++col) {
      const ConsoleCell a = first.cells[row][col];
      const ConsoleCell b = Console.cells[row][col];
      Require(a.character == b.character, "the same text in another colour writes the same characters");
      Require(a.attribute == b.attribute || (a.attribute == attribute && b.attribute == other_attribute),
              "the same text in another colour covers the same cells");
    }
  }
  Require(Console.cursor_row == first.cursor_row && Console.cursor_column == first.cursor_column,
          "the same text in another colour ends at the same place");
}

void CheckWriteText(const std::string& text) {
  const TextConsole before = Console;
  WriteText(text);
  Require(Console.attribute == before.attribute && Console.cursor_visible == before.cursor_visible,
          "WriteText keeps the attribute and the cursor's visibility");
  Require(Console.cursor_row >= 1 && Console.cursor_row <= kScreenRows &&
              Console.cursor_column >= 1 && Console.cursor_column <= kScreenColumns + 1,
          "the cursor stays on the screen");
  if (Console.output == TextOutput::kStandardOutput) {
    CheckRedirected(before, text);
  } else if (std::all_of(text.begin(), text.end(), FillsCells)) {
    CheckRun(before, text, before.attribute, before.cursor_row, before.cursor_column);
  }
}

void CheckClearScreen() {
  const TextConsole before = Console;
  ClearScreen();
  for (const auto& row : Console.cells) {
    for (const ConsoleCell& cell : row) {
      Require(cell.character == 0x20 && cell.attribute == before.attribute,
              "ClearScreen blanks every cell in the current attribute");
    }
  }
  Require(Console.cursor_row == 1 && Console.cursor_column == 1 &&
              Console.cursor_visible == before.cursor_visible,
          "ClearScreen homes the cursor and keeps its visibility");
}

void CheckSetCursor(FuzzedDataProvider& provider) {
  const TextConsole before = Console;
  const std::optional<int16_t> row =
      provider.ConsumeBool() ? std::optional<int16_t>(Argument(provider, 1, 25)) : std::nullopt;
  const std::optional<int16_t> col =
      provider.ConsumeBool() ? std::optional<int16_t>(Argument(provider, 1, 80)) : std::nullopt;
  const std::optional<int16_t> visible =
      provider.ConsumeBool() ? std::optional<int16_t>(Argument(provider, 0, 1)) : std::nullopt;
  const bool ok = (!row || (*row >= 1 && *row <= 25)) && (!col || (*col >= 1 && *col <= 80)) &&
                  (!visible || *visible == 0 || *visible == 1);
  Require(RaisedError([&] { SetCursor(row, col, visible); }) == (ok ? 0 : kIllegalFunctionCall),
          "SetCursor fails, with 5, exactly for a value out of range");
  Require(Console.cursor_row == (ok && row ? *row : before.cursor_row) &&
              Console.cursor_column == (ok && col ? *col : before.cursor_column) &&
              Console.cursor_visible == (ok && visible ? *visible == 1 : before.cursor_visible),
          "SetCursor sets what it is given and keeps what is absent");
  Require(SameCells(Console, before) && Console.attribute == before.attribute,
          "SetCursor changes no cell and not the attribute");
}

void CheckSetColours(FuzzedDataProvider& provider) {
  const TextConsole before = Console;
  const int16_t fg = Argument(provider, 0, 31);
  const int16_t bg = Argument(provider, 0, 15);
  const bool ok = fg >= 0 && fg <= 31 && bg >= 0 && bg <= 15;
  Require(RaisedError([&] { SetColours(fg, bg); }) == (ok ? 0 : kIllegalFunctionCall),
          "SetColours fails, with 5, exactly for a colour out of range");
  Require(Console.attribute == (ok ? model::Attribute(fg, bg) : before.attribute),
          "SetColours sets blink from fg 16-31, bg modulo 8, fg modulo 16");
  Require(SameCells(Console, before), "SetColours changes no cell");
}

// Every cell distinct from its neighbours, so that a stray write shows.
void DrawStart(FuzzedDataProvider& provider) {
  Console = TextConsole{};
  const auto character = provider.ConsumeIntegral<uint8_t>();
  const auto attribute = provider.ConsumeIntegral<uint8_t>();
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenColumns; ++col) {
      Console.cells[row][col] = {static_cast<uint8_t>(character + row * kScreenColumns + col),
                                 static_cast<uint8_t>(attribute + row)};
    }
  }
  Console.attribute = provider.ConsumeIntegral<uint8_t>();
  Console.cursor_row = provider.ConsumeIntegralInRange<int16_t>(1, kScreenRows);
  Console.cursor_column = provider.ConsumeIntegralInRange<int16_t>(1, kScreenColumns + 1);
  Console.cursor_visible = provider.ConsumeBool();
  if (provider.ConsumeIntegralInRange<int>(0, 3) == 0) {
    Console.output = TextOutput::kStandardOutput;
    Console.output_column = provider.ConsumeIntegralInRange<int64_t>(1, 200);
  }
  OutputColumn = Console.output_column;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  DrawStart(provider);
  for (int step = 0; step < 8 && provider.remaining_bytes() > 0; ++step) {
    switch (provider.ConsumeIntegralInRange<int>(0, 7)) {
      case 0:
        CheckWriteText(provider.ConsumeRandomLengthString(300));
        break;
      case 1:
        CheckClearScreen();
        break;
      case 2:
        CheckSetCursor(provider);
        break;
      case 3:
        CheckSetColours(provider);
        break;
      default:
        CheckPrintAt(DrawPrint(provider));
    }
  }
  return 0;
}
