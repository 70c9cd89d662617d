// The screens in a real terminal: recflip in a private tmux pane of 80 x 25, read back as the
// user sees it.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "tests/e2e/ascii_lines.h"
#include "tests/e2e/run_program.h"
#include "tests/e2e/system_faults.h"
#include "tests/e2e/tmux_terminal.h"
#include "tests/fatal_report.h"
#include "tests/screen_rows.h"

namespace {

// The blinking progress line as the terminal shows it: SGR 5; from the Windows program, which
// draws through the console, a bright background (SGR 100, dark grey) instead.
std::string Blink() { return UnderWine() ? "\x1b[100m" : "\x1b[5m"; }

std::vector<std::string> RunScreenRows(const std::string& progress) {
  std::vector<std::string> rows = BannerRows();
  rows.push_back("");
  rows.push_back("   " + progress);
  return rows;
}

bool HasEscape(const std::vector<std::string>& rows) {
  for (const std::string& row : rows) {
    if (row.find('\x1b') != std::string::npos) return true;
  }
  return false;
}

// Whether no cell shows an attribute: the progress line stood still at the end. wine's console
// in a terminal does not draw a cell again whose attribute alone goes back from 87h to 07h, so
// there the bright background may stay on (and be ended on a later row), but nothing else.
bool StandsStill(std::vector<std::string> rows) {
  for (std::string& row : rows) {
    for (const char* kept : {"\x1b[100m", "\x1b[49m"}) {
      for (size_t at; UnderWine() && (at = row.find(kept)) != std::string::npos;) {
        row.erase(at, std::string_view(kept).size());
      }
    }
  }
  return !HasEscape(rows);
}

// A run that ends in a fatal error after the run screen's blinking line: the target's folder
// does not exist.
TerminalRun FatalRun(const std::string& directory) {
  WriteFileBytes(directory + "/DIR.LST", NumberedRecord(1));
  return {.args = {"-C:1", "-D:dir.lst", "-A:nodir/out.asc"}, .directory = directory};
}
const char* kFatalProgress = "Converting DIR.LST  ─►  NODIR/OUT.ASC";

TEST(TerminalTest, UsageScreen) {
  TmuxTerminal terminal({.args = {"-C:3", "-D:A", "-A:B"}});
  ASSERT_EQ(terminal.AwaitExit(), 2);
  EXPECT_EQ(terminal.Capture(), ShownRows(UsageRows()));
  // Light grey on black is the terminal's own default colours: no attribute anywhere.
  EXPECT_FALSE(HasEscape(terminal.Capture(true)));
  EXPECT_EQ(terminal.Cursor(), (TerminalCursor{18, 1, true}));
}

TEST(TerminalTest, UsageScreenWithoutUtf8UsesAsciiStandIns) {
  TmuxTerminal terminal({.lang = "C"});
  ASSERT_EQ(terminal.AwaitExit(), 2);
  EXPECT_EQ(terminal.Capture(), ShownRows(UsageRows(), false));
}

// The drawing never scrolls the terminal; only the line end for the shell's prompt does, once.
TEST(TerminalTest, ASmallerTerminalShowsWhatFitsAndNeverScrolls) {
  TmuxTerminal terminal({.rows = 12, .columns = 40});
  ASSERT_EQ(terminal.AwaitExit(), 2);
  std::vector<std::string> visible = UsageRows();  // one byte per cell: cut at column 40
  visible.resize(12);
  for (std::string& row : visible) {
    row = row.substr(0, 40);
    row.erase(row.find_last_not_of(' ') + 1);  // as the capture trims them
  }
  visible.erase(visible.begin());
  visible.push_back("");
  EXPECT_EQ(terminal.Capture(), ShownRows(visible));
  EXPECT_EQ(terminal.Cursor(), (TerminalCursor{12, 1, true}));
}

// Standard error is the terminal but the screens go to the file: the line for scripts is
// written on the terminal, where the cursor stands, on a screen that is otherwise clear.
TEST(TerminalTest, RedirectedOutputStillClearsTheTerminal) {
  SKIP_UNDER_WINE("its console shows on the terminal only what goes through a standard output "
                  "that is the terminal: CONOUT$ beside a redirected output takes the calls and "
                  "shows nothing");
  const std::string directory = ScratchDirectory();
  TmuxTerminal terminal({.directory = directory, .output = directory + "/OUT",
                         .before = "left on the screen\r\n"});
  ASSERT_EQ(terminal.AwaitExit(), 2);
  std::vector<std::string> rows(16);
  rows.push_back("   recflip: fewer than three words; try 'recflip --help'");
  EXPECT_EQ(terminal.Capture(), ScreenOf(rows));
  EXPECT_EQ(terminal.Cursor(), (TerminalCursor{18, 1, true}));
  EXPECT_EQ(ReadFileBytes(directory + "/OUT").substr(0, 12), "RECFLIP v1.3");
}

// The key prompt answered by one key; the report stands below the still blinking line.
class FatalReportTest : public testing::TestWithParam<const char*> {};

TEST_P(FatalReportTest, StandsBelowTheProgressLineAndWaitsForAKey) {
  if (std::string(GetParam()) == "C-c") SKIP_UNDER_WINE("Ctrl+C never reaches a program as a key");
  TmuxTerminal terminal(FatalRun(ScratchDirectory()));
  ASSERT_TRUE(terminal.AwaitKeyPrompt());
  const std::vector<std::string> rows = terminal.Capture();
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 6), RunScreenRows(kFatalProgress));
  EXPECT_EQ(ReportedMessage(rows[6]), "Path not found") << rows[6];
  EXPECT_EQ(rows[7], "");
  EXPECT_EQ(rows[8], "Hit any key to return to system");
  EXPECT_EQ(terminal.Cursor().visible, false);

  terminal.SendKeys({GetParam()});
  std::optional<int> status = terminal.AwaitExit(std::chrono::seconds(UnderWine() ? 3 : 10));
  if (!status && UnderWine()) {
    // wine's console now and then loses a key that comes just as it puts the terminal in raw
    // mode, on a loaded machine: the same key once more.
    terminal.SendKeys({GetParam()});
    status = terminal.AwaitExit();
  }
  ASSERT_EQ(status, 255);
  std::vector<std::string> after = terminal.Capture();
  EXPECT_EQ(after, rows);  // the key is not echoed, nothing of a key sequence is left over
  EXPECT_EQ(terminal.Cursor(), (TerminalCursor{10, 1, true}));
  EXPECT_NE(terminal.Capture(true)[5].find(Blink() + "Converting"), std::string::npos)
      << terminal.Capture(true)[5];
}

INSTANTIATE_TEST_SUITE_P(Keys, FatalReportTest, testing::Values("a", "F1", "Up", "C-c", "Enter"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST(TerminalTest, KeysTypedBeforeThePromptDoNotAnswerIt) {
  SKIP_UNDER_WINE("its console reads the keys typed ahead from the terminal only once the "
                  "program waits for one, after the program has flushed its input");
  TerminalRun run = FatalRun(ScratchDirectory());
  run.gated = true;
  TmuxTerminal terminal(run);
  terminal.SendKeys({"x", "y"});
  terminal.Start();
  ASSERT_TRUE(terminal.AwaitKeyPrompt());
  // Still waiting a while after the typed keys were discarded.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < until) {
    ASSERT_FALSE(terminal.AwaitExit(std::chrono::milliseconds(0)).has_value());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  terminal.SendKeys({"z"});
  ASSERT_EQ(terminal.AwaitExit(), 255);
}

TEST(TerminalTest, WithStandardInputRedirectedNoKeyIsAwaited) {
  TerminalRun run = FatalRun(ScratchDirectory());
  run.input = "/dev/null";
  TmuxTerminal terminal(run);
  ASSERT_EQ(terminal.AwaitExit(), 255);
  const std::vector<std::string> rows = terminal.Capture();
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 6), RunScreenRows(kFatalProgress));
  EXPECT_EQ(ReportedMessage(rows[6]), "Path not found") << rows[6];
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 7, rows.end()),
            std::vector<std::string>(18, ""));
  EXPECT_EQ(terminal.Cursor(), (TerminalCursor{8, 1, true}));
}

// Ended by a signal at the key prompt: the terminal gets its modes and its cursor back.
class TerminationTest : public testing::TestWithParam<int> {};

TEST_P(TerminationTest, LeavesTheTerminalSane) {
  TmuxTerminal terminal(FatalRun(ScratchDirectory()));
  ASSERT_TRUE(terminal.AwaitKeyPrompt());
  const int program = terminal.ProgramId();
  ASSERT_GT(program, 0);
  ASSERT_EQ(kill(program, GetParam()), 0);
  ASSERT_EQ(terminal.AwaitExit(), 128 + GetParam());
  EXPECT_TRUE(terminal.Cursor().visible);
  EXPECT_TRUE(terminal.TerminalModes().find(" icanon") != std::string::npos);
  EXPECT_TRUE(terminal.TerminalModes().find(" echo ") != std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationTest, testing::Values(SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

TEST(TerminalTest, AProgressLineTooLongForRow6IsWrittenOnRow7) {
  const std::string directory = ScratchDirectory();
  const std::string name(60, 'L');
  WriteFileBytes(directory + "/" + name, NumberedRecord(1));
  TmuxTerminal terminal({.args = {"-C:1", "-D:" + name, "-A:T"}, .directory = directory,
                         .input = "/dev/null"});
  ASSERT_TRUE(terminal.AwaitExit().has_value());
  const std::vector<std::string> rows = terminal.Capture();
  EXPECT_EQ(rows[5], "");
  EXPECT_EQ(rows[6], "Converting " + name + "  ─►  T");
}

// A name's control bytes show as glyphs and never act on the terminal.
class ControlBytesTest : public testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(ControlBytesTest, ShowAsGlyphs) {
  // ESC [ 2 J would clear the screen, BEL rings (a bell, not a glyph), 9Bh is an 8-bit CSI.
  TmuxTerminal terminal({.args = {"-C:1", "-D:A\x1b[2J\x07\x9b\x0e\x01Z", "-A:B"},
                         .directory = ScratchDirectory(), .input = "/dev/null",
                         .lang = GetParam().first});
  ASSERT_TRUE(terminal.AwaitExit().has_value());
  const std::vector<std::string> rows = terminal.Capture();
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 4), BannerRows());
  std::string shown = GetParam().second;
  // Argument bytes that are not UTF-8 reach a program under wine as U+FFFD: 9Bh becomes "?".
  if (UnderWine() && shown.find("¢") != std::string::npos) shown.replace(shown.find("¢"), 2, "?");
  EXPECT_NE(rows[5].find(shown), std::string::npos) << rows[5];
}

INSTANTIATE_TEST_SUITE_P(Locales, ControlBytesTest,
                         testing::Values(std::pair{"C.UTF-8", "A←[2J¢♫☺Z"},
                                         std::pair{"C", "A?[2J???Z"}),
                         [](const auto& info) { return info.index == 0 ? "Utf8" : "Ascii"; });

TEST(TerminalTest, RunScreen) {
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/DIR.LST", NumberedRecord(1));
  TmuxTerminal terminal({.args = {"-C:1", "-D:DIR.LST", "-A:DIR.ASC"}, .directory = directory});
  ASSERT_EQ(terminal.AwaitExit(), 0);
  std::vector<std::string> expected = RunScreenRows("Converting DIR.LST  ─►  DIR.ASC");
  expected.push_back("");
  expected.push_back("Conversion complete!");
  EXPECT_EQ(terminal.Capture(), ScreenOf(expected));
  EXPECT_TRUE(StandsStill(terminal.Capture(true)));
  EXPECT_EQ(terminal.Cursor(), (TerminalCursor{9, 1, true}));
}

class NotFoundTest : public testing::TestWithParam<int> {};

TEST_P(NotFoundTest, ReplacesTheRunScreen) {
  const int mode = GetParam();
  const std::string missing = mode == 1 ? "MISSING.LST" : "MISSING.ASC";
  TmuxTerminal terminal({.args = {"-C:" + std::to_string(mode),
                                  mode == 1 ? "-D:missing.lst" : "-D:x",
                                  mode == 1 ? "-A:x" : "-A:missing.asc"},
                         .directory = ScratchDirectory()});
  ASSERT_EQ(terminal.AwaitExit(), 1);
  std::vector<std::string> expected = BannerRows();
  expected.push_back("");
  expected.push_back("   " + missing + " not found");
  EXPECT_EQ(terminal.Capture(), ScreenOf(expected));
  EXPECT_TRUE(StandsStill(terminal.Capture(true)));
  EXPECT_EQ(terminal.Cursor(), (TerminalCursor{7, 1, true}));
}

INSTANTIATE_TEST_SUITE_P(Modes, NotFoundTest, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Mode" + std::to_string(info.param);
                         });

// Every end with both standard streams on the terminal: the status tells it, nothing is written
// on the screen for scripts, and the shell's prompt starts a line of its own below the last text.
struct PromptCase {
  const char* name;
  std::vector<std::string> args;  // run where DIR.LST holds one record
  std::string input;              // standard input; empty: the terminal
  int status;
  int prompt_row;
};

class PromptTest : public testing::TestWithParam<PromptCase> {};

TEST_P(PromptTest, StartsOnARowOfItsOwn) {
  const PromptCase& c = GetParam();
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/DIR.LST", NumberedRecord(1));
  TmuxTerminal terminal(
      {.args = c.args, .directory = directory, .input = c.input, .after = "PROMPT$ "});
  ASSERT_EQ(terminal.AwaitExit(), c.status);
  const std::vector<std::string> rows = terminal.Capture();
  EXPECT_EQ(rows[c.prompt_row - 1], "PROMPT$") << rows[c.prompt_row - 2];
  EXPECT_NE(rows[c.prompt_row - 2], "");
  for (const std::string& row : rows) EXPECT_EQ(row.find("recflip:"), std::string::npos) << row;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, PromptTest,
    testing::Values(PromptCase{"Run", {"-C:1", "-D:DIR.LST", "-A:DIR.ASC"}, "", 0, 9},
                    // A warning is no more written on the screens than an end's line.
                    PromptCase{"Warned", {"-C:1", "-D:DIR.LST", "-A:DIR.ASC", "X"}, "", 0, 9},
                    PromptCase{"Usage", {"-C:1"}, "", 2, 18},
                    PromptCase{"Help", {"--help"}, "", 0, 24},
                    PromptCase{"Version", {"--version"}, "", 0, 4},
                    PromptCase{"NotFound", {"-C:1", "-D:NONE.LST", "-A:X"}, "", 1, 7},
                    PromptCase{"Fatal", {"-C:1", "-D:DIR.LST", "-A:NODIR/X"}, "/dev/null", 255, 8}),
    [](const testing::TestParamInfo<PromptCase>& info) { return info.param.name; });

TEST(TerminalTest, TheProgressLineBlinksWhileTheConversionRuns) {
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/DATA.ASC", std::string(99, 'x') + "\r\n");
  WriteFileBytes(directory + "/OUT.LST", "");
  // Another program holds the list locked: the run waits for it with its progress line up.
  const int held = HoldLocked(directory + "/OUT.LST", F_WRLCK);
  ASSERT_GE(held, 0) << "the test could not lock the list";
  TmuxTerminal terminal({.args = {"-C:2", "-D:OUT.LST", "-A:DATA.ASC"}, .directory = directory});
  ASSERT_TRUE(terminal.AwaitText("Converting DATA.ASC"));
  EXPECT_EQ(terminal.Capture(true)[5], "   " + Blink() + "Converting DATA.ASC  ─►  OUT.LST");
  EXPECT_FALSE(terminal.Cursor().visible);
  close(held);
  ASSERT_EQ(terminal.AwaitExit(), 0);
  EXPECT_EQ(terminal.Capture()[7], "Conversion complete!");
  EXPECT_TRUE(StandsStill(terminal.Capture(true)));
  EXPECT_EQ(terminal.Cursor(), (TerminalCursor{9, 1, true}));
  EXPECT_EQ(ReadFileBytes(directory + "/OUT.LST").size(), 96u);
}

}  // namespace
