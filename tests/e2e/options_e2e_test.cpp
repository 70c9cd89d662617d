// The command line as the user types it: which runs show the usage screen and which convert,
// and what each kind of end tells a script (the exit status, the line on standard error).
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/e2e/ascii_lines.h"
#include "tests/e2e/run_program.h"
#include "tests/fatal_report.h"

namespace {

bool ShowsUsage(const RunResult& run) {
  return run.output.find("Program parameters:") != std::string::npos &&
         run.output.find("Program ended unsuccessfully") != std::string::npos;
}

class UsageTest : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(UsageTest, ShowsTheUsageScreenAndEndsWithStatus2) {
  const std::string directory = ScratchDirectory();
  const RunResult run = RunRecflip(GetParam(), {.directory = directory});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_TRUE(ShowsUsage(run)) << run.output;
  EXPECT_EQ(run.output.find("Converting "), std::string::npos);
  EXPECT_EQ(run.errors, kUsageLine);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, UsageTest,
    testing::Values(std::vector<std::string>{}, std::vector<std::string>{"-C:1", "-D:A"},
                    std::vector<std::string>{"-C:", "-D:A", "-A:B"},
                    std::vector<std::string>{"-C:0", "-D:A", "-A:B"},
                    std::vector<std::string>{"-C:3", "-D:A", "-A:B"},
                    std::vector<std::string>{"-C:X", "-D:A", "-A:B"},
                    std::vector<std::string>{"-X:1", "-D:A", "-A:B"},
                    std::vector<std::string>{"-C:1", "-D:", "-A:B"},
                    std::vector<std::string>{"-C:1", "-D:A", "-A:"},
                    // The first word holding a tag counts, even when a later one is valid.
                    std::vector<std::string>{"-C:9", "-C:1", "-D:A -A:B"},
                    // Only three words are read: an option in the fourth is not seen.
                    std::vector<std::string>{"-C:1", "-D:A", "X", "-A:B"},
                    // The help and the version count only as the only word.
                    std::vector<std::string>{"--help", "-C:1"},
                    std::vector<std::string>{"--version", "x"},
                    std::vector<std::string>{"-help"}, std::vector<std::string>{"--versio"}));

// Each end as a script sees it, with standard output and error redirected: DIR.LST holds one
// record and OUT is a directory.
struct EndCase {
  std::vector<std::string> args;
  int status;
  std::string errors;  // all that standard error receives
};

void PrintTo(const EndCase& c, std::ostream* out) {
  for (const std::string& arg : c.args) *out << '[' << arg << "] ";
}

class EndTest : public testing::TestWithParam<EndCase> {};

TEST_P(EndTest, TellsHowTheRunEnded) {
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/DIR.LST", NumberedRecord(1));
  mkdir((directory + "/OUT").c_str(), 0755);
  const RunResult run = RunRecflip(GetParam().args, {.directory = directory});
  EXPECT_EQ(run.exit_status, GetParam().status) << run.output;
  if (UnderWine()) {
    EXPECT_EQ(WithoutSystemReason(run.errors), WithoutSystemReason(GetParam().errors));
  } else {
    EXPECT_EQ(run.errors, GetParam().errors);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, EndTest,
    testing::Values(
        EndCase{{"-C:1", "-D:dir.lst", "-A:dir.asc"}, 0, ""},
        EndCase{{"--help"}, 0, ""}, EndCase{{"-h"}, 0, ""}, EndCase{{"-?"}, 0, ""},
        EndCase{{"/?"}, 0, ""}, EndCase{{"--Help"}, 0, ""}, EndCase{{"--version"}, 0, ""},
        EndCase{{"-C:2", "-D:dir.lst", "-A:new.asc"}, 1, "recflip: NEW.ASC: not found\n"},
        EndCase{{"-C:1", "-D:a\x1b[1m", "-A:x"}, 1, "recflip: A\x1b[1M: not found\n"},
        EndCase{{}, 2, kUsageLine},
        EndCase{{"-C:3", "-D:dir.lst", "-A:out"}, 2, kUsageLine},
        // A fatal error: the file, the number and message, and the system's reason.
        EndCase{{"-C:1", "-D:dir.lst", "-A:out"}, 255,
                "recflip: OUT: error 75, Path/File access error: Is a directory\n"},
        EndCase{{"-C:1", "-D:dir.lst", "-A:nodir/x.asc"}, 255,
                "recflip: NODIR/X.ASC: error 76, Path not found\n"},
        EndCase{{"-C:1", "-D:dir.lst", "-A:/dev/full"}, 255,
                "recflip: /DEV/FULL: error 61, Disk full: No space left on device\n"},
        EndCase{{"-C:2", "-D:d*.lst", "-A:dir.lst"}, 255,
                "recflip: D*.LST: error 64, Bad file name\n"}));

TEST(HelpTest, ShowsTheUsageScreen) {
  const RunResult help = RunRecflip({"--help"}, {.directory = ScratchDirectory()});
  const RunResult usage = RunRecflip({}, {.directory = ScratchDirectory()});
  EXPECT_TRUE(ShowsUsage(help)) << help.output;
  EXPECT_EQ(help.output, usage.output);
}

TEST(VersionTest, WritesTheBannerAsPlainLines) {
  const RunResult run = RunRecflip({"--VERSION"}, {.directory = ScratchDirectory()});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.output,
            "RECFLIP v1.3\nCopyright (C) the RECFLIP developers\nReleased as freeware\n");
}

struct RunCase {
  std::vector<std::string> args;
  std::string progress;  // the progress line that the run shows
};

void PrintTo(const RunCase& run, std::ostream* out) {
  for (const std::string& arg : run.args) *out << '[' << arg << "] ";
}

class ConversionRunTest : public testing::TestWithParam<RunCase> {};

TEST_P(ConversionRunTest, StartsTheConversionNamedByTheOptions) {
  if (GetParam().args[0].find(' ') != std::string::npos) {
    // wine, as Windows' own shells, puts such an argument in quotes on the command line, and the
    // program takes the quotes as they stand.
    SKIP_UNDER_WINE("an argument holding a blank reaches the program in quotes");
  }
  const std::string directory = ScratchDirectory();
  const RunResult run = RunRecflip(GetParam().args, {.directory = directory});
  EXPECT_FALSE(ShowsUsage(run)) << run.output;
  EXPECT_NE(run.output.find(GetParam().progress), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Options, ConversionRunTest,
    testing::Values(
        RunCase{{"-c:1", "-d:dir.lst", "-a:dir.asc"}, "Converting DIR.LST  \xC4\x10  DIR.ASC"},
        RunCase{{"-A:DIR.ASC", "-C:1", "-D:DIR.LST"}, "Converting DIR.LST  \xC4\x10  DIR.ASC"},
        RunCase{{"-D:DIR.LST", "-A:DIR.ASC", "-C:2"}, "Converting DIR.ASC  \xC4\x10  DIR.LST"},
        // Only the 4th character of the -C: word counts.
        RunCase{{"-C:12", "-D:L", "-A:T"}, "Converting L  \xC4\x10  T"},
        RunCase{{"-C:2X", "-D:L", "-A:T"}, "Converting T  \xC4\x10  L"},
        // A tag inside a word is found, and one word can serve two tags.
        RunCase{{"-C:1", "X-D:NAME", "-A:T"}, "Converting :NAME  \xC4\x10  T"},
        RunCase{{"-C:1-D:X", "-A:T", "Z"}, "Converting 1-D:X  \xC4\x10  T"},
        // An argument holding a blank gives two words; a CR ends the command text.
        RunCase{{"-C:1 -D:A", "-A:B"}, "Converting A  \xC4\x10  B"},
        RunCase{{"-C:1", "-D:A", "-A:B\rC", "more"}, "Converting A  \xC4\x10  B"}));

}  // namespace
