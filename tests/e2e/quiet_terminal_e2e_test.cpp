// Runs that leave the terminal as it was: the help and the version, and any run with
// RECFLIP_CONSOLE=none, in a private tmux pane of 80 x 25 whose screen is read before and after.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/ascii_lines.h"
#include "tests/e2e/own_lines.h"
#include "tests/e2e/run_program.h"
#include "tests/e2e/tmux_terminal.h"
#include "tests/screen_rows.h"

namespace {

constexpr const char* kBefore = "left on the screen\r\n";

// The rows of text as a terminal shows them after kBefore: one row a line.
std::vector<std::string> RowsAfterBefore(const std::string& text) {
  std::vector<std::string> rows = {"left on the screen"};
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    rows.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return ScreenOf(rows);
}

struct QuietCase {
  const char* name;
  std::vector<std::string> args;
  std::string shown;  // what standard output receives, LF-ended
};

void PrintTo(const QuietCase& c, std::ostream* out) { *out << c.name; }

class HelpOnATerminalTest : public testing::TestWithParam<QuietCase> {};

// On the terminal: the lines below what was there, nothing cleared or drawn. Redirected: the
// same bytes in the file, and the terminal as it was.
TEST_P(HelpOnATerminalTest, WritesLinesAndLeavesTheScreenAlone) {
  const QuietCase& c = GetParam();
  {
    TmuxTerminal terminal({.args = c.args, .directory = ScratchDirectory(), .before = kBefore});
    ASSERT_EQ(terminal.AwaitExit(), 0);
    EXPECT_EQ(terminal.Capture(), RowsAfterBefore(c.shown));
    EXPECT_FALSE(terminal.Capture(true)[1].starts_with("\x1b")) << "drawn with attributes";
  }
  const std::string directory = ScratchDirectory();
  TmuxTerminal terminal({.args = c.args, .directory = directory, .output = directory + "/OUT",
                         .before = kBefore});
  ASSERT_EQ(terminal.AwaitExit(), 0);
  EXPECT_EQ(terminal.Capture(), ScreenOf({"left on the screen"}));
  EXPECT_EQ(ReadFileBytes(directory + "/OUT"), WithLineEnds(c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Words, HelpOnATerminalTest,
    testing::Values(
        QuietCase{"Help", {"--help"},
                  HelpTextFor(UnderWine() ? "->" : "\xE2\x86\x92",
                              UnderWine() ? "recflip.txt" : "man recflip")},
        QuietCase{"H", {"-h"},
                  HelpTextFor(UnderWine() ? "->" : "\xE2\x86\x92",
                              UnderWine() ? "recflip.txt" : "man recflip")},
        QuietCase{"Version", {"--version"}, kVersionText},
        QuietCase{"V", {"-V"}, kVersionText}),
    [](const testing::TestParamInfo<QuietCase>& info) { return info.param.name; });

// With the console turned off, a run writes the screens' texts to its standard output only:
// the terminal that it was started from keeps what it showed, and no key is awaited.
TEST(ConsoleOffTest, TheTerminalKeepsItsScreenAndNoKeyIsAwaited) {
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/DIR.LST", NumberedRecord(1));
  {
    TmuxTerminal terminal({.args = {"-C:1", "-D:DIR.LST", "-A:DIR.ASC"},
                           .directory = directory,
                           .output = directory + "/RUN",
                           .before = kBefore,
                           .environment = {"RECFLIP_CONSOLE=none"}});
    ASSERT_EQ(terminal.AwaitExit(), 0);
    EXPECT_EQ(terminal.Capture(), ScreenOf({"left on the screen"}));
  }
  const std::string progress = "Converting DIR.LST  \xC4\x10  DIR.ASC";
  EXPECT_EQ(ReadFileBytes(directory + "/RUN"), std::string(kBannerStream) + "\r\n" + progress +
                                                  progress + "\r\nConversion complete!");
  EXPECT_EQ(ReadFileBytes(directory + "/DIR.ASC"), NumberedLine(1));

  // A fatal error with standard input the terminal: the report in the stream, the line on
  // standard error (the terminal), and the run ends without a key.
  TmuxTerminal terminal({.args = {"-C:1", "-D:DIR.LST", "-A:nodir/x.asc"},
                         .directory = directory,
                         .output = directory + "/FATAL",
                         .before = kBefore,
                         .environment = {"RECFLIP_CONSOLE=none"}});
  ASSERT_EQ(terminal.AwaitExit(), 255);
  const std::string line = "recflip: nodir/x.asc: error 76, Path not found";
  EXPECT_EQ(terminal.Capture(), ScreenOf({"left on the screen", line}));
  const std::string fatal = ReadFileBytes(directory + "/FATAL");
  EXPECT_TRUE(fatal.ends_with("\r\n")) << fatal;
  EXPECT_EQ(fatal.find("Hit any key"), std::string::npos) << fatal;
}

// Standard output the terminal (the console) itself: the stream's bytes reach it as their
// glyphs, whatever code page a console reads bytes in.
TEST(ConsoleOffTest, OnTheTerminalTheStreamShowsItsGlyphs) {
  TmuxTerminal terminal({.args = {"-C:1", "-D:NOPE.LST", "-A:x"},
                         .directory = ScratchDirectory(),
                         .environment = {"RECFLIP_CONSOLE=none"}});
  ASSERT_EQ(terminal.AwaitExit(), 1);
  std::string shown;
  for (const std::string& row : terminal.Capture()) shown += row;
  EXPECT_NE(shown.find("Converting NOPE.LST  \u2500\u25BA  X"), std::string::npos) << shown;
}

// Standard output the terminal itself: the stream goes there as to a dumb terminal, below what
// it showed, with no clearing and no sequence.
TEST(ConsoleOffTest, OnTheTerminalTheStreamFollowsWhatItShowed) {
  SKIP_UNDER_WINE("its console takes the stream's lines as it likes");
  const std::string directory = ScratchDirectory();
  TmuxTerminal terminal({.args = {"-C:2", "-D:X.LST", "-A:none.asc"},
                         .directory = directory,
                         .before = kBefore,
                         .environment = {"RECFLIP_CONSOLE=none"}});
  ASSERT_EQ(terminal.AwaitExit(), 1);
  const std::vector<std::string> rows = terminal.Capture(true);
  EXPECT_EQ(rows[0], "left on the screen");
  EXPECT_TRUE(rows[1].starts_with("RECFLIP v1.3Copyright (C) the RECFLIP developers")) << rows[1];
  EXPECT_EQ(terminal.Capture(true), terminal.Capture()) << "sent with attributes";
}

}  // namespace
