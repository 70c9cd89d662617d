// recflip -C:2: every line of the ASCII file becomes a record appended to the Dir.Lst file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/ascii_lines.h"
#include "tests/e2e/own_lines.h"
#include "tests/e2e/run_program.h"
#include "tests/fatal_report.h"

namespace {

constexpr size_t kRecord = 96;

RunResult ConvertToList(const std::string& directory) {
  return RunRecflip({"-C:2", "-D:DIR.LST", "-A:DIR.ASC"}, {.directory = directory});
}

// Bytes that no record written from a line can hold at that place, and never 00h.
std::string OldBytes(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(0x80 + i % 0x7F);
  return bytes;
}

struct AppendCase {
  std::string name;
  bool list_exists;
  size_t old_size;
  size_t existing;  // the records the old file counts as holding
};

void PrintTo(const AppendCase& c, std::ostream* out) { *out << c.name; }

class AppendTest : public testing::TestWithParam<AppendCase> {};

TEST_P(AppendTest, WritesTheNewRecordsBehindTheExistingOnes) {
  const AppendCase& c = GetParam();
  const std::string directory = ScratchDirectory();
  const std::string old = OldBytes(c.old_size);
  if (c.list_exists) WriteFileBytes(directory + "/DIR.LST", old);
  WriteFileBytes(directory + "/DIR.ASC", NumberedText(1, 3));

  const RunResult run = ConvertToList(directory);
  EXPECT_EQ(run.exit_status, 0) << run.output;
  EXPECT_EQ(FatalMessage(run.output), kNoReport);

  const std::string list = ReadFileBytes(directory + "/DIR.LST");
  const size_t start = c.existing * kRecord;
  ASSERT_EQ(list.size(), start + 3 * kRecord);
  // Whole old bytes in front of the first new record are unchanged; behind the old end nothing
  // was written, so the file system's zeros stand there.
  const size_t kept = std::min(c.old_size, start);
  EXPECT_EQ(list.substr(0, kept), old.substr(0, kept));
  EXPECT_EQ(list.substr(kept, start - kept), std::string(start - kept, '\0'));
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(list.substr(start + (k - 1) * kRecord, kRecord), NumberedRecord(k)) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(
    OldSizes, AppendTest,
    testing::Values(AppendCase{"Absent", false, 0, 0}, AppendCase{"Empty", true, 0, 0},
                    // A fragment of 48 bytes behind an even count does not count: overwritten.
                    AppendCase{"Bytes48", true, 48, 0},
                    AppendCase{"Bytes960", true, 960, 10},  // new records 11 to 13
                    AppendCase{"Bytes100", true, 100, 1},   // bytes 96 to 99 overwritten
                    // 48 bytes behind an odd count are a record: the new ones begin at 192.
                    AppendCase{"Bytes144", true, 144, 2},
                    AppendCase{"Bytes150", true, 150, 2},  // bytes 150 to 191 not written
                    AppendCase{"Bytes240", true, 240, 2}),
    [](const testing::TestParamInfo<AppendCase>& info) { return info.param.name; });

TEST(AsciiToListTest, MakesOneRecordOfEveryLineAsTheReaderSplitsThem) {
  const std::string directory = ScratchDirectory();
  const std::string longest(32766, 'L');
  WriteFileBytes(directory + "/DIR.ASC",
                 NumberedLine(1) + "\r\n" + longest + "\r\n" +
                     std::string("AB\0C\tD", 6) + "\n" + NumberedLine(2).substr(0, 99));
  const RunResult run = ConvertToList(directory);
  EXPECT_EQ(run.exit_status, 0) << run.output;
  EXPECT_EQ(ReadFileBytes(directory + "/DIR.LST"),
            NumberedRecord(1) + ListRecordOf("", "", "", 0) +
                ListRecordOf(longest.substr(0, 30), longest.substr(0, 30), longest.substr(0, 35),
                             0) +
                // 00h dropped, the LF a character of the line, so every later column moves;
                // the last line needs no CR.
                ListRecordOf("ABC\tD\nNAME 2", ",PLACE 2", ",REMARK 2", 0));
}

TEST(AsciiToListTest, ConvertsTheLargestText) {
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/DIR.ASC", NumberedText(1, 661));
  const RunResult run = ConvertToList(directory);
  EXPECT_EQ(run.exit_status, 0) << run.output;
  const std::string list = ReadFileBytes(directory + "/DIR.LST");
  ASSERT_EQ(list.size(), 661 * kRecord);
  EXPECT_EQ(list.substr(660 * kRecord), NumberedRecord(661));
}

TEST(AsciiToListTest, AMissingAsciiFileShowsTheNotFoundScreen) {
  const std::string directory = ScratchDirectory();
  const RunResult run = ConvertToList(directory);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.errors, NotFoundLine("DIR.ASC"));
  // Redirected screen text may be broken where it fills a row.
  std::string text = run.output;
  std::erase(text, '\r');
  std::erase(text, '\n');
  EXPECT_NE(text.find("DIR.ASC not found"), std::string::npos) << run.output;
  EXPECT_EQ(FatalMessage(run.output), kNoReport);
  EXPECT_FALSE(PathExists(directory + "/DIR.LST"));
}

TEST(AsciiToListTest, TheSampleListComesBackFromItsTextForm) {
  const std::string directory = ScratchDirectory();
  const std::string sample = ReadFileBytes(SourceFile("samples/SAMPLE.LST"));
  ASSERT_FALSE(sample.empty());
  WriteFileBytes(directory + "/SAMPLE.LST", sample);
  ASSERT_EQ(RunRecflip({"-C:1", "-D:SAMPLE.LST", "-A:SAMPLE.ASC"}, {.directory = directory})
                .exit_status,
            0);
  const RunResult run =
      RunRecflip({"-C:2", "-D:NEW.LST", "-A:SAMPLE.ASC"}, {.directory = directory});
  EXPECT_EQ(run.exit_status, 0) << run.output;
  EXPECT_EQ(ReadFileBytes(directory + "/NEW.LST"), sample);
  // The shipped text form gives the same list.
  WriteFileBytes(directory + "/SHIPPED.ASC", ReadFileBytes(SourceFile("samples/SAMPLE.ASC")));
  EXPECT_EQ(RunRecflip({"-C:2", "-D:SHIPPED.LST", "-A:SHIPPED.ASC"}, {.directory = directory})
                .exit_status,
            0);
  EXPECT_EQ(ReadFileBytes(directory + "/SHIPPED.LST"), sample);
}

struct TextFailureCase {
  std::string name;
  std::string text;
  std::string message;
};

void PrintTo(const TextFailureCase& c, std::ostream* out) { *out << c.name; }

class TextFailureTest : public testing::TestWithParam<TextFailureCase> {};

TEST_P(TextFailureTest, EndsTheRunBeforeTheListFileIsOpened) {
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/DIR.ASC", GetParam().text);
  const RunResult run = ConvertToList(directory);
  EXPECT_EQ(run.exit_status, 255);
  EXPECT_EQ(FatalMessage(run.output), GetParam().message) << run.output;
  EXPECT_FALSE(PathExists(directory + "/DIR.LST"));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextFailureTest,
    testing::Values(
        TextFailureCase{"Empty", "", "Input past end of file"},
        TextFailureCase{"EndOfTextFirst", std::string(1, 0x1A).append(NumberedLine(1)),
                        "Input past end of file"},
        TextFailureCase{"TooManyLines", NumberedText(1, 662), "Subscript out of range"},
        // Found while counting, behind lines that were fine.
        TextFailureCase{"LineTooLong", NumberedText(1, 2) + std::string(32767, 'L'),
                        "Illegal function call"}),
    [](const testing::TestParamInfo<TextFailureCase>& info) { return info.param.name; });

struct ListFailureCase {
  std::string name;
  std::vector<std::string> args;
  std::string message;
};

void PrintTo(const ListFailureCase& c, std::ostream* out) { *out << c.name; }

class ListFailureTest : public testing::TestWithParam<ListFailureCase> {};

TEST_P(ListFailureTest, EndsTheRunWhenTheListFileCannotBeOpened) {
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/DIR.ASC", NumberedText(1, 2));
  const RunResult run = RunRecflip(GetParam().args, {.directory = directory});
  EXPECT_EQ(run.exit_status, 255);
  EXPECT_EQ(FatalMessage(run.output), GetParam().message) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Names, ListFailureTest,
    testing::Values(
        ListFailureCase{"BadName", {"-C:2", "-D:DIR+.LST", "-A:DIR.ASC"}, "Bad file name"},
        ListFailureCase{"NoFolder", {"-C:2", "-D:NOWHERE/DIR.LST", "-A:DIR.ASC"},
                        "Path not found"},
        ListFailureCase{"Folder", {"-C:2", "-D:.", "-A:DIR.ASC"}, "Path/File access error"},
        // The probe finds DIR.ASC for the wildcard, but such a name cannot be opened.
        ListFailureCase{"WildcardText", {"-C:2", "-D:DIR.LST", "-A:DIR?ASC"}, "Bad file name"}),
    [](const testing::TestParamInfo<ListFailureCase>& info) { return info.param.name; });

}  // namespace
