// The console model's rules, read back from its cells.
#include "console/text_console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "failure/error_messages.h"
#include "tests/raised_error.h"
#include "tests/rule_models.h"
#include "tests/screen_rows.h"

namespace {

// Looks at the character and not the attribute, so a coloured blank still counts as blank. Tests
// compare the total with the length of their text to show that nothing landed elsewhere.
int NonBlankCells() {
  int count = 0;
  for (const auto& row : Console.cells) {
    for (const ConsoleCell& cell : row) count += cell.character != 0x20;
  }
  return count;
}

// A text whose bytes tell their position: "ABC...ZABC...".
std::string Letters(size_t length) {
  std::string text;
  // The letters repeat after 26, so byte 81 (i = 80, 80 % 26 = 2) is a 'C'. The wrap tests below
  // rely on that.
  for (size_t i = 0; i < length; ++i) text += static_cast<char>('A' + i % 26);
  return text;
}

// The column may be 81, when a character has just filled column 80 and the wrap is still pending.
void ExpectCursor(int row, int column) {
  EXPECT_EQ(Console.cursor_row, row);
  EXPECT_EQ(Console.cursor_column, column);
}

class TextConsoleTest : public testing::Test {
 protected:
  // A fresh model has blank cells, attribute 07h, the cursor at row 1, column 1, and output into
  // the cells. Tests that need anything else set it themselves.
  void SetUp() override { Console = TextConsole{}; }
};

struct FitCase {
  // Also becomes the suffix of the test's name, so it must be unique in the suite and hold only
  // letters, digits and underscores.
  const char* name;
  int16_t row, col;  // where PrintAt puts the text
  size_t length;
  int first_row, first_col;  // where its first byte lands
  int end_row, end_col;      // the cursor afterwards
};

// GoogleTest finds this overload by the argument's type and prints the name in a failure instead
// of the struct's raw bytes.
void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

class FitRuleTest : public TextConsoleTest, public testing::WithParamInterface<FitCase> {};

TEST_P(FitRuleTest, PlacesTheTextAsAWhole) {
  const FitCase& c = GetParam();
  const std::string text = Letters(c.length);
  PrintAt(text, c.row, c.col, 0, 7, 0, 0, 0);
  int row = c.first_row, col = c.first_col;
  // Walks the expected cells separately from the console's own cursor, going on to column 1 of the
  // next row after column 80. It knows nothing of scrolling, so no case may run past the bottom
  // row. The assertion stops at the first wrong cell, which keeps one shifted text from reporting
  // every byte.
  for (size_t i = 0; i < text.size(); ++i) {
    ASSERT_EQ(Console.cells[row - 1][col - 1].character, static_cast<uint8_t>(text[i]))
        << "byte " << i << " at row " << row << ", column " << col;
    if (++col > kScreenColumns) ++row, col = 1;
  }
  // Letters never yields a blank, so an equal count means that no stray copy of the text was left
  // in other cells.
  EXPECT_EQ(NonBlankCells(), static_cast<int>(c.length));
  ExpectCursor(c.end_row, c.end_col);
}

// From column 4 a row has 80 - 4 + 1 = 77 cells left: 77 bytes stay, 78 move to row 7. 200 bytes
// move as well and fill rows 7 and 8 and 40 cells of row 9, so the cursor ends in column 41. From
// column 1 the same 200 bytes stay on row 6, since moving down would gain nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, FitRuleTest,
    testing::Values(FitCase{"fits_exactly", 6, 4, 77, 6, 4, 6, 81},
                    FitCase{"one_too_long", 6, 4, 78, 7, 1, 7, 79},
                    FitCase{"over_several_rows", 6, 4, 200, 7, 1, 9, 41},
                    FitCase{"long_from_column_1", 6, 1, 200, 6, 1, 8, 41},
                    FitCase{"one_byte_in_column_80", 3, 80, 1, 3, 80, 3, 81},
                    FitCase{"two_bytes_in_column_80", 3, 80, 2, 4, 1, 4, 3},
                    FitCase{"empty", 5, 60, 0, 5, 60, 5, 60},
                    FitCase{"fills_row_25", 25, 1, 80, 25, 1, 25, 81}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextConsoleTest, EmptyTextInTheDeferredWrapStateDoesNotMove) {
  PrintAt(Letters(80), 2, 1, 0, 7, 0, 0, 0);
  // At column 81 there are 80 + 1 - 81 = 0 cells left. An empty text isn't longer than that, so
  // the wrap stays pending; the one byte of "x" is, and breaks to row 3.
  WriteText("");
  ExpectCursor(2, 81);
  WriteText("x");
  EXPECT_EQ(RowText(3), "x");
}

TEST_F(TextConsoleTest, TextEndingInColumn80LeavesTheNextRowAlone) {
  PrintAt(Letters(77), 6, 4, 0, 7, 0, 0, 0);
  // The 77 letters end in column 80 of row 6 and leave the wrap pending. PrintAt sets the cursor
  // anew, which drops the pending wrap, so no line break touches row 7.
  PrintAt("Conversion complete!", 8, 1, 0, 7, 0, 0, 0);
  EXPECT_EQ(RowText(7), "");
  EXPECT_EQ(RowText(8), "Conversion complete!");
  ExpectCursor(8, 21);
  EXPECT_FALSE(Console.cursor_visible);
  EXPECT_EQ(Console.attribute, 0x07);
}

TEST_F(TextConsoleTest, RewritingALongTextInAnotherColourCoversTheSameCells) {
  const std::string text = Letters(200);
  PrintAt(text, 6, 4, 0, 23, 0, 0, 0);
  // The console is a plain value, so this copy keeps the first drawing while the second one goes
  // over it.
  const TextConsole blinking = Console;
  PrintAt(text, 6, 4, 0, 7, 0, 0, 0);
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenColumns; ++col) {
      const ConsoleCell before = blinking.cells[row][col], after = Console.cells[row][col];
      EXPECT_EQ(before.character, after.character);
      EXPECT_EQ(after.attribute, 0x07);
      // The letters hold no blanks, so a blank cell is one the text never reached, and it must
      // still have the attribute of the fresh model.
      EXPECT_EQ(before.attribute, before.character == 0x20 ? 0x07 : 0x87);
    }
  }
}

// Rows 1-24 each hold their own letter, row 25 a '#'.
void FillRows() {
  for (int row = 1; row <= kScreenRows; ++row) {
    // Row 1 gets 'a' and row 24 gets 'x' ('a' + 23). After one scroll row 1 therefore shows 'b'
    // and row 23 shows 'x', which tells a single scroll from none or two.
    Console.cells[row - 1].fill({static_cast<uint8_t>(row == 25 ? '#' : 'a' + row - 1), 0x07});
  }
}

TEST_F(TextConsoleTest, ALineBreakOnRow24ScrollsTheTextArea) {
  FillRows();
  // The carriage return scrolls while the colours 7 on 1 are in force. Row 24 with its X moves to
  // row 23, and the new row 24 is filled with attribute 17h before Y is written.
  PrintAt("X\rY", 24, 1, 0, 7, 1, 0, 0);  // blue background for the row that comes in
  EXPECT_EQ(RowText(1), std::string(80, 'b'));
  EXPECT_EQ(RowText(22), std::string(80, 'w'));
  EXPECT_EQ(RowText(23), "X" + std::string(79, 'x'));
  EXPECT_EQ(RowText(24), "Y");
  // Column 80 of row 24, which Y doesn't reach, so it shows the attribute the row was filled with.
  EXPECT_EQ(Console.cells[23][79].attribute, 0x17);
  EXPECT_EQ(RowText(25), std::string(80, '#'));
  ExpectCursor(24, 2);
}

TEST_F(TextConsoleTest, ALineBreakFromRow25ScrollsTheTextAreaAndLandsOnRow24) {
  FillRows();
  // LineBreak treats row 25 like row 24: it scrolls rows 1 to 24 and puts the cursor on row 24,
  // not below the screen. Row 25 itself keeps the P and its old contents.
  PrintAt("P\nQ", 25, 1, 0, 7, 0, 0, 0);
  EXPECT_EQ(RowText(25), "P" + std::string(79, '#'));
  EXPECT_EQ(RowText(23), std::string(80, 'x'));
  EXPECT_EQ(RowText(24), "Q");
  EXPECT_EQ(RowText(1), std::string(80, 'b'));
}

TEST_F(TextConsoleTest, WritingPastColumn80OfRow25Scrolls) {
  FillRows();
  // In column 1 the fit rule doesn't apply, so 80 letters fill row 25. The 81st, a 'C', finds the
  // cursor in column 81, which makes PutGlyph break the line, scroll the text area and write it on
  // row 24.
  PrintAt(Letters(81), 25, 1, 0, 7, 0, 0, 0);
  EXPECT_EQ(RowText(25), Letters(80));
  EXPECT_EQ(RowText(24), "C");
  EXPECT_EQ(RowText(23), std::string(80, 'x'));
  ExpectCursor(24, 2);
}

struct ByteCase {
  const char* name;
  // A std::string and not a pointer, because one case has a NUL inside its text and needs the
  // length given.
  std::string text;
  int16_t row, col;          // where it is written
  int end_row, end_col;      // the cursor afterwards
  // Blanks at the end of the row are left out, so a row with nothing visible is expected as "".
  std::string row_text;      // the text of the row the cursor started on, afterwards
};

void PrintTo(const ByteCase& c, std::ostream* out) { *out << c.name; }

class ByteRuleTest : public TextConsoleTest, public testing::WithParamInterface<ByteCase> {};

TEST_P(ByteRuleTest, ActsOnTheCursorAndTheCells) {
  const ByteCase& c = GetParam();
  // Sets the cursor and writes directly, since PrintAt would also reset the attribute and hide the
  // cursor.
  SetCursor(c.row, c.col, std::nullopt);
  WriteText(c.text);
  ExpectCursor(c.end_row, c.end_col);
  EXPECT_EQ(RowText(c.row), c.row_text);
}

// Tabs write blanks up to the next column of the form 8n + 1. In "ab\tx" from column 10 the tab
// starts in column 12, blanks 12 to 16, and x lands in 17, leaving the cursor in 18. In column 80
// one blank is enough, because 81 is such a column. Some literals are split in two, as in "\x0b"
// "cd": a hex escape takes in every hex digit that follows, so the letters would become part of
// it.
INSTANTIATE_TEST_SUITE_P(
    Bytes, ByteRuleTest,
    testing::Values(
        ByteCase{"backspace_is_a_glyph", "ab\x08", 3, 5, 3, 8, "    ab\x08"},
        ByteCase{"nul_is_a_glyph", std::string("a\0b", 3), 3, 1, 3, 4, std::string("a\0b", 3)},
        ByteCase{"bell_writes_nothing", "a\ab", 3, 1, 3, 3, "ab"},
        ByteCase{"tab_from_column_1", "\tx", 3, 1, 3, 10, "        x"},
        ByteCase{"tab_from_a_stop", "\t", 3, 9, 3, 17, ""},
        ByteCase{"tab_from_column_12", "ab\tx", 3, 10, 3, 18, "         ab     x"},
        ByteCase{"tab_in_column_80", "\t", 3, 80, 3, 81, ""},
        ByteCase{"line_feed", "ab\ncd", 3, 5, 4, 3, "    ab"},
        ByteCase{"carriage_return", "ab\rcd", 3, 5, 4, 3, "    ab"},
        ByteCase{"home", "ab\x0b" "cd", 3, 5, 1, 3, "    ab"},
        ByteCase{"form_feed_clears", "ab\x0c" "cd", 3, 5, 1, 3, ""},
        ByteCase{"right", "a\x1c" "b", 3, 1, 3, 4, "a b"},
        ByteCase{"right_from_column_80", "\x1c", 3, 80, 4, 1, ""},
        ByteCase{"right_in_the_last_text_cell", "\x1c", 24, 80, 24, 80, ""},
        ByteCase{"left", "ab\x1d" "c", 3, 1, 3, 3, "ac"},
        ByteCase{"left_from_column_1", "\x1d", 3, 1, 2, 80, ""},
        ByteCase{"left_from_the_first_cell", "\x1d", 1, 1, 1, 1, ""},
        ByteCase{"up", "\x1e", 3, 7, 2, 7, ""},
        ByteCase{"up_from_row_1", "\x1e", 1, 7, 1, 7, ""},
        ByteCase{"up_from_row_25", "\x1e", 25, 7, 24, 7, ""},
        ByteCase{"down", "\x1f", 3, 7, 4, 7, ""},
        ByteCase{"down_from_row_24", "\x1f", 24, 7, 24, 7, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextConsoleTest, EveryOtherControlByteIsAGlyph) {
  std::string glyphs;
  // Stops at 1Bh because 1Ch to 1Fh move the cursor. Without the bell and 09h to 0Dh, 22 bytes
  // remain, so the cursor ends in column 23.
  for (int byte = 0x00; byte <= 0x1B; ++byte) {
    if (byte == 0x07 || (byte >= 0x09 && byte <= 0x0D)) continue;
    glyphs += static_cast<char>(byte);
  }
  PrintAt(glyphs, 2, 1, 0, 7, 0, 0, 0);
  EXPECT_EQ(RowText(2), glyphs);
  ExpectCursor(2, static_cast<int>(glyphs.size()) + 1);
}

TEST_F(TextConsoleTest, ABellIsCountedAndWritesNothing) {
  PrintAt("\a\a", 2, 1, 0, 7, 0, 0, 0);
  EXPECT_EQ(Console.bell_count, 2u);
  EXPECT_EQ(NonBlankCells(), 0);
}

TEST_F(TextConsoleTest, ATabWritesBlanksInTheCurrentAttribute) {
  PrintAt("x\ty", 2, 1, 0, 23, 0, 0, 0);
  // x is in column 1, the tab's blanks are in 2 to 8 and y is in 9, all blinking. Column 10,
  // checked next, was never written and stays 07h.
  for (int col = 1; col <= 9; ++col) EXPECT_EQ(Console.cells[1][col - 1].attribute, 0x87) << col;
  EXPECT_EQ(Console.cells[1][9].attribute, 0x07);
}

TEST_F(TextConsoleTest, ClearScreenBlanksEveryRowInTheCurrentAttribute) {
  // The last argument shows the cursor, so the check below can tell that clearing moves the cursor
  // without hiding it.
  PrintAt(Letters(300), 20, 1, 0, 7, 0, 0, 1);
  // Must come after PrintAt, which ends by setting the colours back to 7 on 0.
  SetColours(7, 1);
  ClearScreen();
  for (const auto& row : Console.cells) {
    for (const ConsoleCell& cell : row) EXPECT_EQ(cell, (ConsoleCell{0x20, 0x17}));
  }
  ExpectCursor(1, 1);
  EXPECT_TRUE(Console.cursor_visible);
  EXPECT_EQ(Console.clear_count, 1u);
}

struct CentreCase {
  size_t length;
  // The expected starting column, counted from 1.
  int column;  // 0: error 5
};

void PrintTo(const CentreCase& c, std::ostream* out) { *out << c.length << " bytes"; }

class CentringTest : public TextConsoleTest, public testing::WithParamInterface<CentreCase> {};

TEST_P(CentringTest, RoundsHalfToEven) {
  const CentreCase& c = GetParam();
  // The column argument is ignored when centring, even an impossible one.
  const int error = RaisedError([&] { PrintAt(Letters(c.length), 4, 0, 1, 7, 0, 0, 0); });
  // The model that the console fuzz target checks centring against agrees.
  EXPECT_EQ(std::max<int64_t>(model::CentredColumn(c.length), 0), c.column);
  // For these lengths the centred column is 0, which SetCursor refuses before any text is written.
  if (c.column == 0) {
    EXPECT_EQ(error, kIllegalFunctionCall);
    EXPECT_EQ(NonBlankCells(), 0);
    return;
  }
  ASSERT_EQ(error, 0);
  // A text that starts in column n has n - 1 blanks before it.
  EXPECT_EQ(RowText(4), std::string(c.column - 1, ' ') + Letters(c.length));
}

// The column is 41 - L / 2. Length 29 gives 26.5 and 31 gives 25.5, and both round to the even 26;
// 1 and 3 give 40.5 and 39.5, both 40. Length 79 gives 1.5 and so 2, 80 is the longest that can be
// centred, and 81 gives 0.5, which rounds to 0 and is refused.
INSTANTIATE_TEST_SUITE_P(Lengths, CentringTest,
                         testing::Values(CentreCase{29, 26}, CentreCase{31, 26},
                                         CentreCase{30, 26}, CentreCase{1, 40}, CentreCase{2, 40},
                                         CentreCase{3, 40}, CentreCase{80, 1}, CentreCase{79, 2},
                                         CentreCase{81, 0}, CentreCase{83, 0},
                                         CentreCase{40000, 0}),
                         [](const auto& info) {
                           // The cases have no name field, so the length makes the test name, and
                           // each length may appear once.
                           return "Length" + std::to_string(info.param.length);
                         });

// The arguments of PrintAt after the text, in the same order, so that a case reads like a call.
struct PrintAtCall {
  const char* name;
  int16_t row, col, centre, fg, bg, blink, cursor;
};

// Refused with error 5: the bad row or column before anything moves, the bad colour after the
// cursor moved (step 3) but before anything is written.
struct ErrorCase {
  PrintAtCall call;
  bool cursor_moved;
};

void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.call.name; }

class PrintAtErrorTest : public TextConsoleTest, public testing::WithParamInterface<ErrorCase> {};

TEST_P(PrintAtErrorTest, RaisesError5WhereTheValueIsUsed) {
  const PrintAtCall& c = GetParam().call;
  // Leaves six cells written and the cursor at row 1, column 7, the state that a call refused for
  // its position must not change.
  PrintAt("before", 1, 1, 0, 7, 0, 0, 0);
  EXPECT_EQ(RaisedError([&] { PrintAt("text", c.row, c.col, c.centre, c.fg, c.bg, c.blink,
                                      c.cursor); }),
            kIllegalFunctionCall);
  EXPECT_EQ(RowText(1), "before");
  EXPECT_EQ(NonBlankCells(), 6);
  // SetCursor checks all its values before it stores one, so a bad row or column leaves the old
  // position. SetColours runs after it, so a bad colour is found when the new position is already
  // set.
  if (GetParam().cursor_moved) {
    ExpectCursor(c.row, c.col);
  } else {
    ExpectCursor(1, 7);
  }
}

// With the blink flag, 23 becomes 39, above the limit of 31. 32767 + 16 is capped at 32767 and
// refused too. The negative column comes with centre 2: only 1 replaces the column, so -3 is used
// and refused.
INSTANTIATE_TEST_SUITE_P(
    Values, PrintAtErrorTest,
    testing::Values(ErrorCase{{"row_0", 0, 5, 0, 7, 0, 0, 0}, false},
                    ErrorCase{{"row_26", 26, 5, 0, 7, 0, 0, 0}, false},
                    ErrorCase{{"row_negative", -1, 5, 0, 7, 0, 0, 0}, false},
                    ErrorCase{{"col_0", 5, 0, 0, 7, 0, 0, 0}, false},
                    ErrorCase{{"col_81", 5, 81, 0, 7, 0, 0, 0}, false},
                    ErrorCase{{"col_negative", 5, -3, 2, 7, 0, 0, 0}, false},
                    ErrorCase{{"fg_32", 5, 5, 0, 32, 0, 0, 0}, true},
                    ErrorCase{{"fg_negative", 5, 5, 0, -1, 0, 0, 0}, true},
                    ErrorCase{{"fg_23_with_blink", 5, 5, 0, 23, 0, 1, 0}, true},
                    ErrorCase{{"fg_largest_with_blink", 5, 5, 0, 32767, 0, 1, 0}, true},
                    ErrorCase{{"bg_16", 5, 5, 0, 7, 16, 0, 0}, true},
                    ErrorCase{{"bg_negative", 5, 5, 0, 7, -1, 0, 0}, true}),
    [](const auto& info) { return std::string(info.param.call.name); });

struct AttributeCase {
  PrintAtCall call;
  uint8_t attribute;  // of the text's cells
  bool cursor_visible;
};

void PrintTo(const AttributeCase& c, std::ostream* out) { *out << c.call.name; }

class PrintAtFlagsTest : public TextConsoleTest, public testing::WithParamInterface<AttributeCase> {};

TEST_P(PrintAtFlagsTest, CountOnlyTheValue1) {
  const PrintAtCall& c = GetParam().call;
  PrintAt("ab", c.row, c.col, c.centre, c.fg, c.bg, c.blink, c.cursor);
  EXPECT_EQ(Console.cells[c.row - 1][c.col - 1], (ConsoleCell{'a', GetParam().attribute}));
  EXPECT_EQ(Console.cursor_visible, GetParam().cursor_visible);
  // The text has two characters, so the cursor stands two columns after its start.
  ExpectCursor(c.row, c.col + 2);
  // PrintAt sets the colours back after the text, whatever colours the call asked for.
  EXPECT_EQ(Console.attribute, 0x07);
  // The model that the console fuzz target checks attributes against agrees.
  EXPECT_EQ(model::Attribute(c.blink == 1 ? c.fg + 16 : c.fg, c.bg), GetParam().attribute);
}

// The attribute is 80h for a foreground of 16 or more, plus the background modulo 8 in bits 4 to
// 6, plus the foreground modulo 16. Background 9 thus shows as 1 and gives 17h, 15 on 15 gives 70h
// + 0Fh = 7Fh, and 31 on 7 gives 80h + 70h + 0Fh = FFh. Flags of 2 or -1 act like 0.
INSTANTIATE_TEST_SUITE_P(
    Flags, PrintAtFlagsTest,
    testing::Values(AttributeCase{{"steady", 2, 3, 0, 7, 0, 0, 0}, 0x07, false},
                    AttributeCase{{"fg_23_blinks", 2, 3, 0, 23, 0, 0, 0}, 0x87, false},
                    AttributeCase{{"blink_flag_blinks", 2, 3, 0, 7, 0, 1, 0}, 0x87, false},
                    AttributeCase{{"blink_flag_2", 2, 3, 0, 7, 0, 2, 0}, 0x07, false},
                    AttributeCase{{"blink_flag_minus_1", 2, 3, 0, 7, 0, -1, 0}, 0x07, false},
                    AttributeCase{{"centre_2_uses_col", 2, 3, 2, 7, 0, 0, 0}, 0x07, false},
                    AttributeCase{{"cursor_1_shows", 2, 3, 0, 7, 0, 0, 1}, 0x07, true},
                    AttributeCase{{"cursor_2_hides", 2, 3, 0, 7, 0, 0, 2}, 0x07, false},
                    AttributeCase{{"bg_9_shows_as_1", 2, 3, 0, 7, 9, 0, 0}, 0x17, false},
                    AttributeCase{{"white_on_white", 2, 3, 0, 15, 15, 0, 0}, 0x7F, false},
                    AttributeCase{{"everything_set", 2, 3, 0, 31, 7, 0, 0}, 0xFF, false}),
    [](const auto& info) { return std::string(info.param.call.name); });

TEST_F(TextConsoleTest, SetCursorRefusesEveryValueOutOfRange) {
  struct Values {
    int16_t row, col, visible;
  };
  // One value is wrong in each set. The first element names the type, from which the type of the
  // whole list follows.
  for (const Values v : {Values{0, 1, 0}, {1, 0, 0}, {26, 1, 0}, {1, 81, 0}, {1, 1, 2}, {1, 1, -1}}) {
    EXPECT_EQ(RaisedError([&] { SetCursor(v.row, v.col, v.visible); }), kIllegalFunctionCall)
        << v.row << "," << v.col << "," << v.visible;
  }
  // Not one of the refused calls stored its valid values either.
  ExpectCursor(1, 1);
  EXPECT_FALSE(Console.cursor_visible);
  SetCursor(25, 80, 1);
  // Absent values leave the row at 25 and the cursor visible; the column alone changes.
  SetCursor(std::nullopt, 3, std::nullopt);
  ExpectCursor(25, 3);
  EXPECT_TRUE(Console.cursor_visible);
}

// Redirected standard output: the bytes go out by the column count; the cells stay as they are.
TEST_F(TextConsoleTest, RedirectedTextFollowsTheColumnCount) {
  Console.output = TextOutput::kStandardOutput;
  const std::string texts[] = {
      Letters(70),
      "0123456789",   // fits: column 71 + 10 = 81
      "x",            // does not
      "a\nb\rc\td",   // column 10 afterwards
      Letters(71),    // 10 + 71 = 81: fits
      "\x0b" "1",     // does not fit; then back to column 1
      Letters(79),    // column 2 + 79 = 81: fits
      "\x0c",         // column 81: does not fit
      Letters(100),   // column 1: no break however long
  };
  // Every call asks for row 9, column 1, but the fit rule uses the count carried over from the
  // text before. After "x" it is 2; "a\nb\rc\td" takes it back to 1 twice, the tab moves it from 2
  // to 9, and d makes it 10.
  for (const std::string& text : texts) PrintAt(text, 9, 1, 0, 7, 0, 0, 0);
  const std::string expected = Letters(70) + "0123456789\r\nxa\r\nb\r\nc\td" + Letters(71) +
                               "\r\n\x0b" "1" + Letters(79) + "\r\n\x0c" + Letters(100);
  EXPECT_EQ(Console.pending_output, expected);
  EXPECT_EQ(NonBlankCells(), 0);
  ExpectCursor(9, 1);  // SetCursor still acts on the console
  ClearScreen();       // and so does ClearScreen, without touching the count
  // The last text starts at 1 and adds 100. Unlike the cursor column, this count doesn't stop at
  // 81.
  EXPECT_EQ(Console.output_column, 101);
  EXPECT_EQ(Console.clear_count, 1u);

  // The model that the console fuzz target checks redirected output against agrees.
  model::Redirected step{"", 1};
  std::string bytes;
  for (const std::string& text : texts) {
    // The model keeps no state of its own, so the column after one text is passed in with the
    // next.
    step = model::RedirectedOutput(text, step.column);
    bytes += step.bytes;
  }
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(step.column, 101);
}

TEST_F(TextConsoleTest, TheReportIsTypedBelowTheProgressLine) {
  PrintAt("Converting DIR.LST  \xC4\x10  DIR.ASC", 6, 4, 0, 23, 0, 0, 0);
  // CR goes to column 1 and LF down one row, so the pair is a single step here, whereas WriteText
  // breaks the line at each of the two. The report therefore starts on row 7, and the pairs at the
  // end of this text and the start of the next leave row 8 empty.
  TypeText("\r\nDisk full in module RECFLIP  at address 1234:0042\r\n");
  TypeText("\r\nHit any key to return to system");
  EXPECT_EQ(RowText(7), "Disk full in module RECFLIP  at address 1234:0042");
  EXPECT_EQ(RowText(8), "");
  EXPECT_EQ(RowText(9), "Hit any key to return to system");
  // The progress line blinks, but PrintAt has put the attribute back, so the report is steady.
  EXPECT_EQ(Console.cells[6][0].attribute, 0x07);
  TypeText("\r\n");
  ExpectCursor(10, 1);
}

TEST_F(TextConsoleTest, TheReportAfterAFullRowStartsOnTheNextRow) {
  PrintAt(Letters(77), 6, 4, 0, 7, 0, 0, 0);
  // The wrap is pending after column 80. CR takes the cursor back to column 1 of row 6, which
  // drops it, so LF leads to row 7 and not to row 8.
  TypeText("\r\nx");
  EXPECT_EQ(RowText(7), "x");
  FillRows();
  SetCursor(24, 1, 0);
  // The 81st letter scrolls once and the line feed once more, so the full row ends on row 22, the
  // 'C' on row 23 and "last" on row 24.
  TypeText(Letters(81) + "\r\nlast");
  EXPECT_EQ(RowText(22), Letters(80));
  EXPECT_EQ(RowText(23), "C");
  EXPECT_EQ(RowText(24), "last");
  EXPECT_EQ(RowText(25), std::string(80, '#'));
}

}  // namespace
