// recflip -C:1: a Dir.Lst file converted into its ASCII file, and every failure on the way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "tests/e2e/ascii_lines.h"
#include "tests/e2e/own_lines.h"
#include "tests/e2e/run_program.h"
#include "tests/fatal_report.h"
#include "tests/test_bytes.h"

namespace {

// The names go through exactly as given and resolve against directory, which is the run's working
// directory. Nothing is asserted here, so tests of success and of failure can share it.
RunResult Convert(const std::string& directory, const std::string& list,
                  const std::string& ascii) {
  return RunRecflip({"-C:1", "-D:" + list, "-A:" + ascii}, {.directory = directory});
}

// Redirected screen text is broken into lines where it fills a row; this joins them again.
std::string WithoutLineBreaks(std::string text) {
  // Both bytes go wherever they stand, because a break may fall in the middle of a name. The
  // result is fit only for searching, as real line ends vanish too.
  std::erase(text, '\r');
  std::erase(text, '\n');
  return text;
}

// The text form of whole records, written out here by the layout: the three texts with commas
// between them and the first digit of the code byte.
std::string TextForm(const std::string& records) {
  std::string text;
  // The condition needs a whole record, so a trailing fragment would be dropped. Callers therefore
  // pad or cut their bytes to a multiple of 96 first.
  for (size_t at = 0; at + 96 <= records.size(); at += 96) {
    // The cast keeps bytes from 80h up positive: C8h becomes "200" and gives the digit 2, where a
    // signed char would give "-56" and a minus sign.
    const std::string code = std::to_string(static_cast<unsigned char>(records[at + 95]));
    // A line is 101 bytes: 30 + 30 + 35 of text, three commas, one digit, CR and LF. The texts
    // fill bytes 0 to 94 of the record and the code is byte 95.
    text += records.substr(at, 30) + "," + records.substr(at + 30, 30) + "," +
            records.substr(at + 60, 35) + "," + code[0] + "\r\n";
  }
  return text;
}

TEST(ListToAsciiTest, ConvertsTheShippedSampleToItsTextForm) {
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/SAMPLE.LST", ReadFileBytes(SourceFile("samples/SAMPLE.LST")));
  const RunResult run = Convert(directory, "SAMPLE.LST", "SAMPLE.ASC");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(FatalMessage(run.output), kNoReport);
  EXPECT_EQ(run.errors, "");
  const std::string expected = ReadFileBytes(SourceFile("samples/SAMPLE.ASC"));
  // Without this, an empty expected text would match a run that wrote an empty file.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(ReadFileBytes(directory + "/SAMPLE.ASC"), expected);
}

TEST(ListToAsciiTest, TheShippedSamplesAreWhatTheGeneratorWrites) {
  const std::string directory = ScratchDirectory();
  const std::string generator =
      std::filesystem::path(RecflipBinary()).parent_path().string() + "/make_samples";
  // An ASSERT, because the comparisons below mean nothing unless the generator ran and ended with
  // status 0.
  ASSERT_EQ(std::system((generator + " " + directory).c_str()), 0);
  for (const char* name : {"SAMPLE.LST", "SAMPLE.ASC"}) {
    EXPECT_EQ(ReadFileBytes(directory + "/" + name),
              ReadFileBytes(SourceFile(std::string("samples/") + name)))
        << name;
  }
}

// A list's size in bytes and the number of text lines that must come out of it, which for sizes
// off a multiple of 96 depends on rounding.
struct SizeCase {
  size_t list_size;
  size_t lines;
};

// GoogleTest finds this by argument-dependent lookup and prints the size in a failure instead of
// the struct's raw bytes.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.list_size << " bytes"; }

class ListSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(ListSizeTest, GivesOneLinePerRecordItHolds) {
  const std::string directory = ScratchDirectory();
  const std::string list = Bytes(GetParam().list_size);
  WriteFileBytes(directory + "/DIR.LST", list);
  // An older, longer ASCII file is replaced entirely.
  WriteFileBytes(directory + "/DIR.ASC", std::string(70000, 'o'));
  const RunResult run = Convert(directory, "DIR.LST", "DIR.ASC");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(FatalMessage(run.output), kNoReport);
  std::string records = list;
  // This pads or cuts, as the count demands: 49 bytes grow to 96 with 47 zeros, while 240 bytes
  // shrink to 192 and lose their last 48.
  records.resize(GetParam().lines * 96, '\0');  // a counted fragment reads as its bytes and 00h
  const std::string text = ReadFileBytes(directory + "/DIR.ASC");
  // The largest case gives 661 * 101 = 66761 bytes, fewer than the 70000 of the old file, so any
  // old tail left behind shows up here in every case.
  EXPECT_EQ(text.size(), GetParam().lines * 101);
  EXPECT_EQ(text, TextForm(records));
  EXPECT_EQ(ReadFileBytes(directory + "/DIR.LST"), list);
}

// The counts follow size / 96 rounded to the nearest whole number, with halves going to the even
// one: 144 is 1.5 and gives 2, 240 is 2.5 and also gives 2, 241 gives 3. The last case, 47 bytes
// past 661 records, still rounds down to 661; one byte more is refused in the failure cases below.
INSTANTIATE_TEST_SUITE_P(Sizes, ListSizeTest,
                         testing::Values(SizeCase{96, 1}, SizeCase{49, 1}, SizeCase{143, 1},
                                         SizeCase{144, 2}, SizeCase{240, 2}, SizeCase{241, 3},
                                         SizeCase{145, 2},
                                         SizeCase{661 * 96, 661},
                                         SizeCase{661 * 96 + 47, 661}),
                         [](const testing::TestParamInfo<SizeCase>& info) {
                           // The suffix must be unique within the suite and hold only letters,
                           // digits and underscores, so two cases may not share a size.
                           return "Bytes" + std::to_string(info.param.list_size);
                         });

TEST(ListToAsciiTest, FindsNamesWithoutRegardToCaseAndCreatesUpperCase) {
  const std::string directory = ScratchDirectory();
  mkdir((directory + "/sub").c_str(), 0755);
  const std::string list = Bytes(96 * 3);
  WriteFileBytes(directory + "/sub/dir.lst", list);
  // The command line is upper-cased: dir.lst is found, DIR.ASC created.
  RunResult run = RunRecflip({"-c:1", "-d:sub/dir.lst", "-a:sub/dir.asc"}, {.directory = directory});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(ReadFileBytes(directory + "/sub/DIR.ASC"), TextForm(list));
  EXPECT_FALSE(PathExists(directory + "/sub/dir.asc"));
  // An existing dir.asc is the file that is replaced.
  unlink((directory + "/sub/DIR.ASC").c_str());
  WriteFileBytes(directory + "/sub/dir.asc", "old");
  // The directory is typed in another case as well, so SUB has to find sub before either file name
  // is looked up.
  run = Convert(directory, "SUB/DIR.LST", "SUB/DIR.ASC");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(ReadFileBytes(directory + "/sub/dir.asc"), TextForm(list));
  // A second file beside dir.asc would mean that the target's name had been matched by exact case
  // only.
  EXPECT_FALSE(PathExists(directory + "/sub/DIR.ASC"));
}

TEST(ListToAsciiTest, OneFileForBothNamesBecomesItsOwnTextForm) {
  const std::string directory = ScratchDirectory();
  const std::string list = Bytes(96 * 5);
  WriteFileBytes(directory + "/SAME.LST", list);
  const RunResult run = Convert(directory, "SAME.LST", "same.lst");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(FatalMessage(run.output), kNoReport);
  // The 480 bytes of the list become 505 bytes of text. That works only if the records are read
  // before the target is overwritten, since both names lead to one file.
  EXPECT_EQ(ReadFileBytes(directory + "/SAME.LST"), TextForm(list));
}

TEST(ListToAsciiTest, AMissingListShowsNotFoundAndTouchesNothing) {
  const std::string directory = ScratchDirectory();
  mkdir((directory + "/DIR.LST").c_str(), 0755);  // a directory is no list file
  WriteFileBytes(directory + "/OUT.ASC", "old");
  // The wildcard here matches no entry and counts as not found. D*.LST in the failure cases has
  // DIR.LST to match and ends with "Bad file name" instead.
  for (const char* list : {"NONE.LST", "DIR.LST", "NODIR/X.LST", "*.XYZ"}) {
    const RunResult run = Convert(directory, list, "OUT.ASC");
    EXPECT_EQ(run.exit_status, 1) << list;
    EXPECT_EQ(run.errors, NotFoundLine(list));
    EXPECT_NE(WithoutLineBreaks(run.output).find(std::string(list) + " not found"),
              std::string::npos)
        << list;
    EXPECT_EQ(FatalMessage(run.output), kNoReport);
    EXPECT_EQ(ReadFileBytes(directory + "/OUT.ASC"), "old") << list;
  }
}

struct FailureCase {
  const char* what;
  // May be nullptr when the two standard files are enough; the test checks it before calling.
  std::function<void(const std::string& directory)> prepare;  // DIR.LST and OLD.ASC exist
  std::string list;
  std::string ascii;
  std::string message;
  // Also checked where the run is given another ASCII name: OLD.ASC is then a bystander that must
  // not change.
  bool ascii_untouched;  // OLD.ASC still holds what it held
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

class ListToAsciiFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(ListToAsciiFailureTest, EndsWithTheReportAndStatus255) {
  const std::string directory = ScratchDirectory();
  // Two whole records make a valid list, so a case that spoils only the ASCII name gets past the
  // list and fails for the reason it names.
  WriteFileBytes(directory + "/DIR.LST", Bytes(96 * 2));
  WriteFileBytes(directory + "/OLD.ASC", "old text\r\n");
  if (GetParam().prepare) GetParam().prepare(directory);
  const RunResult run = Convert(directory, GetParam().list, GetParam().ascii);
  EXPECT_EQ(run.exit_status, 255);
  EXPECT_EQ(FatalMessage(run.output), GetParam().message) << run.output;
  // The message must appear both in the screen text and on the error stream.
  EXPECT_EQ(ErrorLineMessage(run.errors), GetParam().message) << run.errors;
  if (GetParam().ascii_untouched) {
    EXPECT_EQ(ReadFileBytes(directory + "/OLD.ASC"), "old text\r\n");
  }
}

void ListOfSize(const std::string& directory, off_t size) {
  WriteFileBytes(directory + "/DIR.LST", "");
  // truncate does not create a file, hence the empty write before it. It extends the file with
  // zeros as a hole, so the case over 4 GiB needs almost no space where the file system supports
  // holes. A failed ASSERT leaves only this helper, not the test that called it.
  ASSERT_EQ(truncate((directory + "/DIR.LST").c_str(), size), 0);
}

// Counts from 1 to 661 are accepted, and the size cases fail on either side: 48 bytes are half a
// record and round to 0, and 661 records with 48 bytes round up to 662. /dev/full is the Linux
// device whose writes fail with ENOSPC.
INSTANTIATE_TEST_SUITE_P(
    Situations, ListToAsciiFailureTest,
    testing::Values(
        FailureCase{"empty list", [](const std::string& d) { ListOfSize(d, 0); }, "DIR.LST",
                    "OLD.ASC", "Subscript out of range", true},
        FailureCase{"48-byte list", [](const std::string& d) { ListOfSize(d, 48); }, "DIR.LST",
                    "OLD.ASC", "Subscript out of range", true},
        FailureCase{"662 records", [](const std::string& d) { ListOfSize(d, 662 * 96); },
                    "DIR.LST", "OLD.ASC", "Subscript out of range", true},
        FailureCase{"661 records and 48 bytes",
                    [](const std::string& d) { ListOfSize(d, 661 * 96 + 48); }, "DIR.LST",
                    "OLD.ASC", "Subscript out of range", true},
        // In 32 bits this size would be 96 bytes: one record.
        FailureCase{"list over 4 GiB",
                    [](const std::string& d) { ListOfSize(d, (off_t{1} << 32) + 96); },
                    "DIR.LST", "OLD.ASC", "Subscript out of range", true},
        FailureCase{"wildcard list name", nullptr, "D*.LST", "OLD.ASC", "Bad file name", true},
        FailureCase{"bad ASCII name", nullptr, "DIR.LST", "A+B.ASC", "Bad file name", true},
        FailureCase{"ASCII name too long", nullptr, "DIR.LST", std::string(300, 'A'),
                    "Bad file name", true},
        FailureCase{"full disk", nullptr, "DIR.LST", "/dev/full", "Disk full", true},
        FailureCase{"directory as ASCII file",
                    [](const std::string& d) { mkdir((d + "/OUT").c_str(), 0755); }, "DIR.LST",
                    "OUT", "Path/File access error", true},
        FailureCase{"missing directory", nullptr, "DIR.LST", "NODIR/OUT.ASC", "Path not found",
                    true},
        FailureCase{"file as directory", nullptr, "DIR.LST", "OLD.ASC/OUT.ASC",
                    "Path not found", true}));

// (ulimit -f 40; recflip -C:1 -D:BIG.LST -A:OLD.ASC): a new text of 600 lines would pass the
// limit of 40 KiB, and the old text of 300 lines stays whole.
TEST(ListToAsciiTest, AFileSizeLimitLeavesTheOldTextWhole) {
  SKIP_UNDER_WINE("a file-size limit does not end in a full disk there (SIGXFSZ is not "
                  "ignored, EFBIG becomes another status); SmallDiskTest fills a disk for real");
  const std::string directory = ScratchDirectory();
  // The list itself takes 600 * 96 = 57600 bytes, more than the limit, so it has to be written
  // before setrlimit, which binds this process too.
  WriteFileBytes(directory + "/DIR.LST", NumberedRecords(1, 600));
  const std::string old = NumberedText(1001, 1300);
  WriteFileBytes(directory + "/DIR.ASC", old);
  rlimit previous;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  // Only the soft limit is lowered. Keeping the hard limit lets the test raise the soft one again
  // without privileges.
  const rlimit limit{40 * 1024, previous.rlim_max};
  // By default SIGXFSZ kills the process that passes the limit. An ignored signal stays ignored
  // across fork and exec, so the program's write fails with EFBIG and it can report that.
  const sighandler_t handler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const RunResult run = Convert(directory, "DIR.LST", "DIR.ASC");
  // Restored before any check, because the limit and the signal setting would otherwise carry over
  // into later tests of this process.
  setrlimit(RLIMIT_FSIZE, &previous);
  signal(SIGXFSZ, handler);
  EXPECT_EQ(run.exit_status, 255);
  EXPECT_EQ(FatalMessage(run.output), "Disk full") << run.output;
  // Compared with == inside EXPECT_TRUE so that a failure prints the size, not two texts of some
  // 30 KB.
  EXPECT_TRUE(ReadFileBytes(directory + "/DIR.ASC") == old)
      << "the text holds " << ReadFileBytes(directory + "/DIR.ASC").size() << " bytes";
}

TEST(ListToAsciiTest, ARefusedCountCreatesNoAsciiFile) {
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/DIR.LST", Bytes(662 * 96));
  const RunResult run = Convert(directory, "DIR.LST", "NEW.ASC");
  EXPECT_EQ(run.exit_status, 255);
  EXPECT_EQ(FatalMessage(run.output), "Subscript out of range") << run.output;
  // The count must be judged before the target is created; otherwise a refused list would leave an
  // empty file behind.
  EXPECT_FALSE(PathExists(directory + "/NEW.ASC"));
}

}  // namespace
