// What scripts and logs read on standard error besides the end's line: the warning for a text
// whose lines end in LF alone, and names that hold bytes a log must not carry raw.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/ascii_lines.h"
#include "tests/e2e/own_lines.h"
#include "tests/e2e/run_program.h"

namespace {

std::string WithoutCr(std::string text) {
  std::erase(text, '\r');
  return text;
}

struct LineEndCase {
  const char* name;
  std::string text;
  size_t list_size;  // the records that the reading rules make of it
  bool warned;
  std::string end_line = "";  // the line of a fatal end, behind the warning
};

void PrintTo(const LineEndCase& c, std::ostream* out) { *out << c.name; }

class LineEndTest : public testing::TestWithParam<LineEndCase> {};

TEST_P(LineEndTest, WarnsOnlyOfATextWithNoCr) {
  const LineEndCase& c = GetParam();
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/lf.asc", c.text);
  const std::string warning =
      "recflip: 'lf.asc': warning: no line of it ends in CR LF, so it is read as one line; "
      "convert it first (unix2dos)\n";
  const RunResult run = RunRecflip({"-C:2", "-D:out.lst", "-A:lf.asc"}, {.directory = directory});
  EXPECT_EQ(run.exit_status, c.end_line.empty() ? 0 : 255) << run.output;
  EXPECT_EQ(run.errors, WithLineEnds((c.warned ? warning : "") + c.end_line));
  EXPECT_EQ(ReadFileBytes(directory + "/OUT.LST").size(), c.list_size);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LineEndTest,
    testing::Values(LineEndCase{"LfOnly", WithoutCr(NumberedText(1, 3)), 96, true},
                    LineEndCase{"OneLineEndedByLf", WithoutCr(NumberedText(1, 1)), 96, true},
                    // Most such texts are longer than a line may be: the warning says why.
                    LineEndCase{"LfOnlyPastTheLongestLine", WithoutCr(NumberedText(1, 400)), 0,
                                true, "recflip: lf.asc: error 5, Illegal function call\n"},
                    LineEndCase{"CrLfPastTheLongestLine",
                                NumberedText(1, 1) + std::string(40000, 'x') + "\n", 0, false,
                                "recflip: lf.asc: error 5, Illegal function call\n"},
                    LineEndCase{"CrLf", NumberedText(1, 3), 3 * 96, false},
                    LineEndCase{"Mixed", NumberedText(1, 1) + WithoutCr(NumberedText(2, 3)),
                                2 * 96, false},
                    LineEndCase{"NoLineEndAtAll", NumberedLine(1), 96, false},
                    // Only the text counts: an LF behind its end (1Ah) is never read.
                    LineEndCase{"LfPastTheEnd", NumberedLine(1) + "\x1a\n", 96, false}),
    [](const testing::TestParamInfo<LineEndCase>& info) { return info.param.name; });

TEST(LineEndTest, WarnsOfATextReadOnce) {
  SKIP_UNDER_WINE("no /dev/stdin");
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/in", WithoutCr(NumberedText(1, 2)));
  const RunResult run = RunRecflip({"-C:2", "-D:out.lst", "-A:/dev/stdin"},
                                   {.directory = directory, .input = directory + "/in"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.errors,
            "recflip: '/dev/stdin': warning: no line of it ends in CR LF, so it is read as one "
            "line; convert it first (unix2dos)\n");
}

// A log gets one line an end, whatever bytes the name holds: a name with LF, ESC and a blank
// comes out as one shell word, C-escaped.
TEST(NameInTheLogTest, IsOneLineWithTheBytesEscaped) {
  SKIP_UNDER_WINE("wine hands an argument holding LF over as it likes");
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/DIR.LST", NumberedRecord(1));
  const RunResult fatal =
      RunRecflip({"-C:1", "-D:dir.lst", "-A:no\ndir\x1b]0;X\a/x.asc"}, {.directory = directory});
  EXPECT_EQ(fatal.exit_status, 255);
  EXPECT_EQ(fatal.errors, "recflip: $'no\\ndir\\033]0;X\\a/x.asc': error 64, Bad file name\n");
  const RunResult blank =
      RunRecflip({"-C:1", "-D:dir.lst", "-A:my\n\x1b[2J file"}, {.directory = directory});
  EXPECT_EQ(blank.exit_status, 2);
  EXPECT_EQ(blank.errors,
            "recflip: $'-A:my\\n\\033[2J file': a name cannot hold a blank; try 'recflip "
            "--help'\n");
}

}  // namespace
