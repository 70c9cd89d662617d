// The command line as the user types it: which runs show the usage screen and which convert,
// and what each kind of end tells a script (the exit status, the line on standard error).
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <map>

#include "tests/e2e/ascii_lines.h"
#include "tests/e2e/own_lines.h"
#include "tests/e2e/run_program.h"
#include "tests/e2e/system_faults.h"
#include "tests/fatal_report.h"

namespace {

bool ShowsUsage(const RunResult& run) {
  return run.output.find("Program parameters:") != std::string::npos &&
         run.output.find("Program ended unsuccessfully") != std::string::npos;
}

// Options at fault: the usage screen, status 2, and a line that says what is wrong.
struct UsageCase {
  std::vector<std::string> args;
  std::string fault;  // the line on standard error between "recflip: " and "; try ..."
  std::string warnings = "";  // the lines before it
};

void PrintTo(const UsageCase& c, std::ostream* out) {
  for (const std::string& arg : c.args) *out << '[' << arg << "] ";
}

class UsageTest : public testing::TestWithParam<UsageCase> {};

TEST_P(UsageTest, ShowsTheUsageScreenAndSaysWhatIsWrong) {
  const std::string directory = ScratchDirectory();
  const RunResult run = RunRecflip(GetParam().args, {.directory = directory});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_TRUE(ShowsUsage(run)) << run.output;
  EXPECT_EQ(run.output.find("Converting "), std::string::npos);
  EXPECT_EQ(run.errors, WithLineEnds(GetParam().warnings + UsageLine(GetParam().fault)));
  EXPECT_TRUE(DirectoryTree(directory).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, UsageTest,
    testing::Values(
        UsageCase{{}, "fewer than three words"},
        UsageCase{{"-C:1", "-D:A"}, "fewer than three words"},
        UsageCase{{"--bogus"}, "--bogus: no such option"},
        UsageCase{{"-C:1", "x"}, "x: no such option"},
        UsageCase{{"-C:", "-D:A", "-A:B"}, "-C:: the mode is 1 or 2"},
        UsageCase{{"-C:0", "-D:A", "-A:B"}, "-C:0: the mode is 1 or 2"},
        UsageCase{{"-c:3", "-D:A", "-A:B"}, "-c:3: the mode is 1 or 2"},
        UsageCase{{"-C:X", "-D:A", "-A:B"}, "-C:X: the mode is 1 or 2"},
        UsageCase{{"-X:1", "-D:A", "-A:B"}, "no word holds -C:"},
        UsageCase{{"-C:1", "-D:", "-A:B"}, "-D: names no file"},
        UsageCase{{"-C:1", "-D:A", "-a:"}, "-A: names no file"},
        UsageCase{{"-C:1", "-D:A", "B"}, "no word holds -A:"},
        // The first word holding a tag counts, even when a later one is valid. (The dropped
        // word is an option, no piece of a name.)
        UsageCase{{"-C:9", "-C:1", "-D:A", "-A:B"}, "-C:9: the mode is 1 or 2",
                  "recflip: '-A:B': warning: only three words are read\n"},
        // The help and the version count only as the only word: one line, however many other
        // words there are (no warning for words past the third, no other fault).
        UsageCase{{"--help", "-C:1"}, "--help: it must be the only word"},
        UsageCase{{"-V", "x"}, "-V: it must be the only word"},
        UsageCase{{"--help", "x", "y"}, "--help: it must be the only word"},
        UsageCase{{"--version", "-C:1", "-D:A", "-A:B", "C"}, "--version: it must be the only word"},
        UsageCase{{"-C:1", "-h", "-A:B"}, "-h: it must be the only word"},
        UsageCase{{"-help"}, "-help: no such option"},
        UsageCase{{"--versio"}, "--versio: no such option"},
        // A word is named as one word of a shell.
        UsageCase{{"-C:'", "-D:A", "-A:B"}, "\"-C:'\": the mode is 1 or 2"},
        UsageCase{{"-C:1", "\x1b[2J"}, "$'\\033[2J': no such option"}));

// An argument that a blank would cut in two names: the usage screen before anything is opened,
// since the cut name would be another file (an existing one replaced).
TEST(BlankTest, EndsWithTheUsageScreenBeforeAnythingIsOpened) {
  SKIP_UNDER_WINE("the Windows program takes the command text as typed");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-C:1", "-D:dir.lst", "-A:my file.asc"},
        std::vector<std::string>{"-C:1", "-D:dir.lst -A:my file.asc"},
        std::vector<std::string>{"-C:1 -D:dir.lst", "-A:my file.asc", "-X"}}) {
    const std::string directory = ScratchDirectory();
    WriteFileBytes(directory + "/dir.lst", NumberedRecord(1));
    WriteFileBytes(directory + "/MY", "old");
    const std::map<std::string, std::string> before = DirectoryTree(directory);
    const RunResult run = RunRecflip(args, {.directory = directory});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_TRUE(ShowsUsage(run)) << run.output;
    const std::string& cut = args[args.size() == 3 && args[2] == "-X" ? 1 : args.size() - 1];
    EXPECT_EQ(run.errors, UsageLine("'" + cut + "': a name cannot hold a blank"));
    EXPECT_EQ(DirectoryTree(directory), before);
  }
}

// Three options in one argument are three words, as the command text has always taken them.
TEST(BlankTest, ThreeOptionsInOneArgumentConvert) {
  SKIP_UNDER_WINE("an argument holding a blank reaches the program in quotes");
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/A.LST", NumberedRecord(1));
  const RunResult run = RunRecflip({"-C:1 -D:A.LST -A:B.ASC"}, {.directory = directory});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(ReadFileBytes(directory + "/B.ASC"), NumberedLine(1));
}

// A list that is read once, to its end, is named as a file read by record numbers is.
TEST(ReadOnceEndTest, NamesTheList) {
  SKIP_UNDER_WINE("/dev/null is not a device there");
  if (UnderDos()) GTEST_SKIP() << "DOS has no /dev/null";
  const RunResult run = RunRecflip({"-C:1", "-D:/dev/null", "-A:new.asc"},
                                   {.directory = ScratchDirectory()});
  EXPECT_EQ(run.exit_status, 255);
  EXPECT_EQ(run.errors, "recflip: /dev/null: error 9, Subscript out of range\n");
}

// Each end as a script sees it, with standard output and error redirected: DIR.LST holds one
// record, Empty.asc nothing, Long.asc 662 lines, and OUT and Sub/Out are directories.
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
  mkdir((directory + "/Sub").c_str(), 0755);
  mkdir((directory + "/Sub/Out").c_str(), 0755);
  WriteFileBytes(directory + "/Empty.asc", "");
  WriteFileBytes(directory + "/Long.asc", NumberedText(1, 662));
  const std::map<std::string, std::string> before = DirectoryTree(directory);
  const RunResult run = RunRecflip(GetParam().args, {.directory = directory});
  EXPECT_EQ(run.exit_status, GetParam().status) << run.output;
  if (run.exit_status != 0) {
    EXPECT_EQ(DirectoryTree(directory), before) << "a failed run wrote";
  }
  const std::string errors = UnderWine() ? WithoutSystemReason(run.errors) : run.errors;
  EXPECT_EQ(errors, WithLineEnds(UnderWine() ? WithoutSystemReason(GetParam().errors)
                                             : GetParam().errors));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, EndTest,
    testing::Values(
        EndCase{{"-C:1", "-D:dir.lst", "-A:dir.asc"}, 0, ""},
        EndCase{{"-C:2", "-D:dir.lst", "-A:new.asc"}, 1, "recflip: new.asc: not found\n"},
        EndCase{{"-C:1", "-D:a\x1b[1m", "-A:x"}, 1, "recflip: $'a\\033[1m': not found\n"},
        EndCase{{}, 2, "recflip: fewer than three words; try 'recflip --help'\n"},
        // A fatal error: the file as typed, the number and message, and the system's reason.
        EndCase{{"-C:1", "-D:dir.lst", "-A:nodir/x.asc"}, 255,
                "recflip: nodir/x.asc: error 76, Path not found\n"},
        // What the lookup found is named as the file system spells it.
        // (Windows looks names up itself, and the line keeps them as typed.)
        EndCase{{"-C:1", "-D:dir.lst", "-A:out"}, 255,
                std::string("recflip: ") + (UnderWine() ? "out" : "OUT") +
                    ": error 75, Path/File access error: Is a directory\n"},
        EndCase{{"-C:1", "-D:dir.lst", "-A:SUB/out"}, 255,
                std::string("recflip: ") + (UnderWine() ? "SUB/out" : "Sub/Out") +
                    ": error 75, Path/File access error: Is a directory\n"},
        // A source at fault is named too: an empty text, a list of no record, a text of too
        // many lines.
        EndCase{{"-C:2", "-D:dir.lst", "-A:EMPTY.asc"}, 255,
                std::string("recflip: ") + (UnderWine() ? "EMPTY.asc" : "Empty.asc") +
                    ": error 62, Input past end of file\n"},
        EndCase{{"-C:1", "-D:Empty.asc", "-A:new.asc"}, 255,
                "recflip: Empty.asc: error 9, Subscript out of range\n"},
        EndCase{{"-C:2", "-D:new.lst", "-A:Long.asc"}, 255,
                "recflip: Long.asc: error 9, Subscript out of range\n"},
        EndCase{{"-C:1", "-D:dir.lst", "-A:/dev/full"}, 255,
                "recflip: /dev/full: error 61, Disk full: No space left on device\n"},
        EndCase{{"-C:2", "-D:d*.lst", "-A:dir.lst"}, 255,
                "recflip: d*.lst: error 64, Bad file name\n"},
        // A name typed in quotes keeps them, and its line says why such a name fails. (wine
        // hands a quote of an argument over escaped, as \".)
        EndCase{{"-C:2", "-A:dir.lst", "-D:\"a"}, 255,
                std::string("recflip: ") + (UnderWine() ? "'\\\"a'" : "'\"a'") +
                    ": error 64, Bad file name; " + BlankAdvice() + "\n"},
        EndCase{{"-C:1", "-A:x", "-D:\"dir.lst\""}, 1,
                std::string("recflip: ") + (UnderWine() ? "'\\\"dir.lst\\\"'" : "'\"dir.lst\"'") +
                    ": not found; " + BlankAdvice() + "\n"},
        // Words past the third are dropped, and named; told of blanks in a name only where
        // they may be the rest of one.
        EndCase{{"-C:1", "-D:dir.lst", "-A:my", "out.asc", "more"}, 0,
                "recflip: 'out.asc more': warning: only three words are read; a name cannot "
                "hold a blank\n"},
        EndCase{{"-A:dir.asc", "-D:dir.lst", "-C:1", "out.asc"}, 0,
                "recflip: 'out.asc': warning: only three words are read\n"},
        EndCase{{"-C:1", "-D:dir.lst", "-A:dir.asc", "--help"}, 0,
                "recflip: '--help': warning: only three words are read\n"}));

// The help and the version: plain lines on standard output, no screen, status 0.
class HelpTest : public testing::TestWithParam<std::string> {};

TEST_P(HelpTest, WritesTheHelpTextAndDrawsNothing) {
  const RunResult run = RunRecflip(
      {GetParam()}, {.directory = ScratchDirectory(), .environment = {"LC_ALL=C"}});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.output,
            WithLineEnds(HelpTextFor("->", UnderWine() ? "recflip.txt" : "man recflip")));
  EXPECT_EQ(run.errors, "");
}

INSTANTIATE_TEST_SUITE_P(Words, HelpTest, testing::Values("--help", "-h", "-?", "/?", "--HELP"));

TEST(HelpTest, ShowsTheLocalesArrow) {
  SKIP_UNDER_WINE("the Windows help text is plain ASCII in every code page");
  const RunResult run = RunRecflip({"-h"}, {.directory = ScratchDirectory(),
                                            .environment = {"LC_ALL=C.UTF-8"}});
  EXPECT_EQ(run.output, HelpTextFor("\xE2\x86\x92", "man recflip"));
}

class VersionTest : public testing::TestWithParam<std::string> {};

TEST_P(VersionTest, WritesTheVersionAsPlainLines) {
  const RunResult run = RunRecflip({GetParam()}, {.directory = ScratchDirectory()});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.output, WithLineEnds(kVersionText));
  EXPECT_EQ(run.errors, "");
}

INSTANTIATE_TEST_SUITE_P(Words, VersionTest, testing::Values("--version", "-V", "-v"));

// The help and the version draw nothing, so they neither open the terminal nor ask it anything.
TEST(HelpTest, TouchesNoTerminal) {
  SKIP_UNDER_WINE("strace holds the launcher's calls there, not the program's");
  if (UnderDos()) GTEST_SKIP() << "strace holds the launcher's calls there, not the program's";
  if (!StraceWorks()) GTEST_SKIP() << "strace is not installed or may not trace here";
  for (const char* word : {"--help", "--version"}) {
    const std::string trace = ScratchDirectory() + "/calls";
    const RunResult run =
        RunRecflip({word}, {.directory = ScratchDirectory(),
                            .environment = {"ASAN_OPTIONS=detect_leaks=0"},
                            .under = Strace({"-o", trace, "-e", "trace=open,openat,ioctl"})});
    EXPECT_EQ(run.exit_status, 0) << word;
    const std::string calls = ReadFileBytes(trace);
    EXPECT_EQ(calls.find("/dev/tty"), std::string::npos) << word << "\n" << calls;
    EXPECT_EQ(calls.find("ioctl("), std::string::npos) << word << "\n" << calls;
  }
}

// The help and the version are all that such a run gives: a write of them that fails is a
// fatal error, told as any other (a full disk, a reader gone away).
struct LostTextCase {
  const char* word;
  bool output_full;  // standard output /dev/full; else a pipe with no reader
  std::string errors;
};

void PrintTo(const LostTextCase& c, std::ostream* out) {
  *out << c.word << (c.output_full ? " >/dev/full" : " | (gone)");
}

class LostTextTest : public testing::TestWithParam<LostTextCase> {};

TEST_P(LostTextTest, EndsWithTheErrorOfTheWrite) {
  if (UnderDos()) GTEST_SKIP() << "DOSBox's launcher writes the program's output itself";
  const LostTextCase& c = GetParam();
  RunOptions options{.directory = ScratchDirectory(), .output_closed = !c.output_full};
  if (c.output_full) options.under = {"/bin/sh", "-c", "exec \"$0\" \"$@\" >/dev/full"};
  const RunResult run = RunRecflip({c.word}, options);
  EXPECT_EQ(run.exit_status, 255);
  EXPECT_EQ(run.signal, 0);
  if (UnderWine()) {
    EXPECT_EQ(WithoutSystemReason(run.errors), WithLineEnds(WithoutSystemReason(c.errors)));
  } else {
    EXPECT_EQ(run.errors, c.errors);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, LostTextTest,
    testing::Values(
        LostTextCase{"--help", true, "recflip: error 61, Disk full: No space left on device\n"},
        LostTextCase{"-V", true, "recflip: error 61, Disk full: No space left on device\n"},
        LostTextCase{"--help", false, "recflip: error 57, Device I/O error: Broken pipe\n"}));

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
