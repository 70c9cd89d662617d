// The screens with standard output redirected: the exact bytes each screen sends there.
#include <gtest/gtest.h>

#include "tests/e2e/ascii_lines.h"
#include "tests/e2e/own_lines.h"
#include "tests/e2e/run_program.h"
#include "tests/fatal_report.h"
#include "tests/screen_rows.h"

namespace {

// The raw bytes C4h and 10h, which a UTF-8 terminal shows as ─►; redirected output carries them
// untranslated.
const std::string kArrow = "  \xC4\x10  ";

// The single word -C:9 breaks two rules, too few words and a mode other than 1 or 2; standard
// error names the word count.
TEST(RedirectedScreensTest, UsageScreen) {
  const RunResult run = RunRecflip({"-C:9"}, {.directory = ScratchDirectory()});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.output, std::string(kBannerStream) +
                            "\r\nProgram parameters:RECFLIP.EXE -C:1 -D:DIR.LST -A:DIR.ASC"
                            "\r\n-C:     1 - Convert Dir.Lst \xC4\x10 Ascii"
                            "        2 - Convert Ascii \xC4\x10 Dir.Lst"
                            "\r\n-D:     Name of DIR.LST file-A:     Name of Ascii file"
                            "\r\nProgram ended unsuccessfully");
  EXPECT_EQ(run.errors, WithLineEnds(UsageLine("fewer than three words")));
}

// The list exists, so the run gets past its source and as far as the progress line; the missing
// directory NODIR then stops it at the target. Typing dir.lst for DIR.LST also needs the name to
// be found in capitals.
TEST(RedirectedScreensTest, FatalErrorReportFollowsTheProgressLine) {
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/DIR.LST", NumberedRecord(1));
  const RunResult run = RunRecflip({"-C:1", "-D:dir.lst", "-A:nodir/out.asc"}, {.directory = directory});
  EXPECT_EQ(run.exit_status, 255);
  const std::string screen = std::string(kBannerStream) + "\r\nConverting DIR.LST" + kArrow +
                             "NODIR/OUT.ASC";
  // Asserted rather than expected, because substr below throws std::out_of_range when the output
  // is shorter than screen.
  ASSERT_EQ(run.output.substr(0, screen.size()), screen) << run.output;
  // The report's line and nothing else: no key prompt, as standard output is not the console.
  const std::string rest = run.output.substr(screen.size());
  ASSERT_TRUE(rest.starts_with("\r\n") && rest.ends_with("\r\n")) << run.output;
  // Takes off the CR LF at both ends, four bytes in all, and leaves the report's own line.
  EXPECT_EQ(ReportedMessage(rest.substr(2, rest.size() - 4)), "Path not found") << run.output;
  // Standard error keeps the name as typed, while the screen above shows it in capitals.
  const std::string line = "recflip: nodir/out.asc: error 76, Path not found\n";
  EXPECT_EQ(UnderWine() ? WithoutSystemReason(run.errors) : run.errors, WithLineEnds(line));
}

// The source is -D in mode 1 and -A in mode 2, so the missing name moves from one parameter to the
// other and x is the target in both.
TEST(RedirectedScreensTest, NotFoundScreenContinuesTheOutputLine) {
  for (const int mode : {1, 2}) {
    const std::string missing = mode == 1 ? "MISSING.LST" : "MISSING.ASC";
    const std::string typed = mode == 1 ? "missing.lst" : "missing.asc";
    const RunResult run = RunRecflip(
        {"-C:" + std::to_string(mode), mode == 1 ? "-D:missing.lst" : "-D:x",
         mode == 1 ? "-A:x" : "-A:missing.asc"},
        {.directory = ScratchDirectory()});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, NotFoundLine(typed));
    // The second banner follows the target X with no line end between. It is spelled out because,
    // unlike kBannerStream, it has a CR LF before its last text.
    EXPECT_EQ(run.output, std::string(kBannerStream) + "\r\nConverting " + missing + kArrow +
                              "X" + "RECFLIP v1.3Copyright (C) the RECFLIP developers" +
                              "\r\nReleased as freeware" + missing + " not found");
  }
}

TEST(RedirectedScreensTest, RunScreen) {
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/DIR.LST", NumberedRecord(1));
  const RunResult run = RunRecflip({"-C:1", "-D:DIR.LST", "-A:DIR.ASC"}, {.directory = directory});
  EXPECT_EQ(run.exit_status, 0);
  const std::string progress = "Converting DIR.LST" + kArrow + "DIR.ASC";
  // The progress text arrives twice with nothing between, so the stream reads DIR.ASCConverting at
  // the join.
  EXPECT_EQ(run.output, std::string(kBannerStream) + "\r\n" + progress + progress +
                            "\r\nConversion complete!");
  EXPECT_EQ(run.errors, "");
}

}  // namespace
