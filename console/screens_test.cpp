// The screens as the console model holds them.
#include "console/screens.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/text_console.h"
#include "tests/screen_rows.h"

namespace {

// Both row bounds are inclusive and count from 1, hence the row - 1 in the index.
bool EveryCellHasAttribute(uint8_t attribute, int row_from, int row_to) {
  for (int row = row_from; row <= row_to; ++row) {
    for (const ConsoleCell& cell : Console.cells[row - 1]) {
      if (cell.attribute != attribute) return false;
    }
  }
  return true;
}

class ScreensTest : public testing::Test {
 protected:
  // Console is one global object, so cells, cursor and counters would otherwise carry over from
  // the test before.
  void SetUp() override { Console = TextConsole{}; }
};

TEST_F(ScreensTest, UsageScreen) {
  // ShowUsage writes nothing on row 20, so this text disappears only if the screen is cleared
  // first.
  PrintAt("left over", 20, 1, 0, 7, 0, 0, 0);
  ShowUsage();
  EXPECT_EQ(ScreenText(), UsageRows());
  EXPECT_TRUE(EveryCellHasAttribute(0x07, 1, 25));
  EXPECT_EQ(Console.cursor_row, 17);
  // The last line has 28 characters and starts in column 4: 4 + 28 = 32.
  EXPECT_EQ(Console.cursor_column, 32);
  EXPECT_FALSE(Console.cursor_visible);
}

TEST_F(ScreensTest, RunScreenBlinksThenStandsStill) {
  ShowBanner();
  ShowProgress("dir.lst", "Dir.Asc", true);
  std::vector<std::string> expected = BannerRows();
  // Adds empty rows below the banner so that the comparison covers the whole screen.
  expected.resize(kScreenRows);
  expected[5] = "   Converting DIR.LST  \xC4\x10  DIR.ASC";
  EXPECT_EQ(ScreenText(), expected);
  // The line is 31 bytes long, so from column 4 it ends in column 34; index 34 below is column 35,
  // just past it.
  for (int col = 4; col <= 34; ++col) EXPECT_EQ(Console.cells[5][col - 1].attribute, 0x87);
  EXPECT_EQ(Console.cells[5][34].attribute, 0x07);

  ShowProgress("dir.lst", "Dir.Asc", false);
  ShowCompletion();
  expected[7] = "Conversion complete!";
  EXPECT_EQ(ScreenText(), expected);
  EXPECT_TRUE(EveryCellHasAttribute(0x07, 1, 25));
  EXPECT_EQ(Console.cursor_row, 8);
  EXPECT_EQ(Console.cursor_column, 21);
}

TEST_F(ScreensTest, AProgressLineTooLongForRow6MovesToRow7) {
  // 11 + 60 + 6 + 1 = 78 bytes, one more than the 77 cells from column 4 to 80.
  const std::string name(60, 'n');
  ShowBanner();
  ShowProgress(name, "T", true);
  EXPECT_EQ(RowText(6), "");
  EXPECT_EQ(RowText(7), ProgressLine(name, "T"));
}

TEST(ProgressLineTest, UpperCasesOnlyTheLettersAToZ) {
  EXPECT_EQ(ProgressLine("a\x84z.lst", "b/c-\xE4.asc"),
            "Converting A\x84Z.LST  \xC4\x10  B/C-\xE4.ASC");
}

}  // namespace
