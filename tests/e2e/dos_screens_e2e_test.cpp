// The DOS program's screens, cell by cell from the text buffer that it leaves (tools/dos_recflip.sh
// dumps it right after the run), against the rows that the terminal tests expect of the Linux
// program. Run only against the DOS program (RECFLIP_UNDER_DOS).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/ascii_lines.h"
#include "tests/e2e/run_program.h"
#include "tests/fatal_report.h"
#include "tests/screen_rows.h"

namespace {

struct DosScreen {
  std::vector<std::string> rows;        // code page 437 bytes, trailing blanks dropped
  std::vector<std::string> attributes;  // one byte a cell
  int cursor_row = 0;                   // from 1
  int cursor_column = 0;
  bool cursor_hidden = false;
  int mode = 0;
};

// Runs the DOS program on its console (standard input NUL unless keys are given) and reads the
// screen it left.
DosScreen RunOnTheScreen(const std::vector<std::string>& args, const std::string& directory,
                         int expected_status) {
  const std::string dump = ScratchDirectory() + "/screen";
  setenv("RECFLIP_DOS_SCREEN", dump.c_str(), 1);
  const RunResult run = RunRecflip(args, {.directory = directory});
  unsetenv("RECFLIP_DOS_SCREEN");
  EXPECT_EQ(run.exit_status, expected_status);
  DosScreen screen;
  if (expected_status == 124) return screen;  // ended before the screen was dumped
  const std::string bytes = ReadFileBytes(dump);
  if (bytes.size() != 4004) {
    ADD_FAILURE() << "no screen dump: " << bytes.size() << " bytes";
    return screen;
  }
  for (int row = 0; row < 25; ++row) {
    std::string text, attributes;
    for (int column = 0; column < 80; ++column) {
      text += bytes[static_cast<size_t>((row * 80 + column) * 2)];
      attributes += bytes[static_cast<size_t>((row * 80 + column) * 2 + 1)];
    }
    screen.rows.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
    screen.attributes.push_back(attributes);
  }
  screen.cursor_row = static_cast<unsigned char>(bytes[4000]) + 1;
  screen.cursor_column = static_cast<unsigned char>(bytes[4001]) + 1;
  screen.cursor_hidden = bytes[4002] != 0;
  screen.mode = static_cast<unsigned char>(bytes[4003]);
  return screen;
}

std::vector<std::string> Padded(std::vector<std::string> rows) {
  rows.resize(25);
  return rows;
}

std::vector<std::string> RunScreenRows(const std::string& progress) {
  std::vector<std::string> rows = BannerRows();
  rows.push_back("");
  rows.push_back("   " + progress);
  return rows;
}

bool OnlyAttribute(const DosScreen& screen, char attribute) {
  for (const std::string& row : screen.attributes) {
    if (row.find_first_not_of(attribute) != std::string::npos) return false;
  }
  return true;
}

class DosScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!UnderDos()) GTEST_SKIP() << "the DOS program's text buffer: only in DOSBox";
  }
};

TEST_F(DosScreenTest, UsageScreen) {
  const DosScreen screen = RunOnTheScreen({"-C:3", "-D:A", "-A:B"}, ScratchDirectory(), 2);
  EXPECT_EQ(screen.rows, UsageRows());
  EXPECT_TRUE(OnlyAttribute(screen, '\x07'));
  EXPECT_EQ(screen.cursor_row, 18);
  EXPECT_EQ(screen.cursor_column, 1);
  EXPECT_FALSE(screen.cursor_hidden);
  EXPECT_EQ(screen.mode, 3);
}

TEST_F(DosScreenTest, RunScreenStandsStillAtItsEnd) {
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/DIR.LST", NumberedRecord(1));
  const DosScreen screen = RunOnTheScreen({"-C:1", "-D:DIR.LST", "-A:DIR.ASC"}, directory, 0);
  std::vector<std::string> expected = RunScreenRows("Converting DIR.LST  \xC4\x10  DIR.ASC");
  expected.push_back("");
  expected.push_back("Conversion complete!");
  EXPECT_EQ(screen.rows, Padded(expected));
  EXPECT_TRUE(OnlyAttribute(screen, '\x07'));
  EXPECT_EQ(screen.cursor_row, 9);
  EXPECT_EQ(screen.cursor_column, 1);
}

TEST_F(DosScreenTest, NotFoundReplacesTheRunScreen) {
  const DosScreen screen = RunOnTheScreen({"-C:1", "-D:missing.lst", "-A:x"}, ScratchDirectory(), 1);
  std::vector<std::string> expected = BannerRows();
  expected.push_back("");
  expected.push_back("   MISSING.LST not found");
  EXPECT_EQ(screen.rows, Padded(expected));
  EXPECT_EQ(screen.cursor_row, 7);
  EXPECT_EQ(screen.cursor_column, 1);
}

// With standard input not the console there is no prompt; the progress line keeps blinking
// (attribute bit 7) above the report.
TEST_F(DosScreenTest, FatalReportStandsBelowTheBlinkingProgressLine) {
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/DIR.LST", NumberedRecord(1));
  const DosScreen screen =
      RunOnTheScreen({"-C:1", "-D:dir.lst", "-A:nodir\\out.asc"}, directory, 255);
  ASSERT_EQ(screen.rows.size(), 25u);
  EXPECT_EQ(std::vector<std::string>(screen.rows.begin(), screen.rows.begin() + 6),
            RunScreenRows("Converting DIR.LST  \xC4\x10  NODIR\\OUT.ASC"));
  EXPECT_EQ(ReportedMessage(screen.rows[6]), "Path not found") << screen.rows[6];
  EXPECT_EQ(screen.attributes[5].substr(3, 10), std::string(10, '\x87'));
}

// A key typed before the prompt does not answer it: the prompt still waits when DOSBox is ended
// (a run that hangs ends with 124), since no keyboard gives a key after it.
TEST_F(DosScreenTest, AKeyTypedBeforeThePromptDoesNotAnswerIt) {
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/DIR.LST", NumberedRecord(1));
  setenv("RECFLIP_DOS_KEYS", "a", 1);
  setenv("RECFLIP_DOS_TIMEOUT", "5", 1);
  RunOnTheScreen({"-C:1", "-D:dir.lst", "-A:nodir\\out.asc"}, directory, 124);
  unsetenv("RECFLIP_DOS_KEYS");
  unsetenv("RECFLIP_DOS_TIMEOUT");
}

}  // namespace
