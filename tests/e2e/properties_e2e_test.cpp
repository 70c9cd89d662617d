// What no run of recflip may lose, checked over many random cases: -C:2 keeps every existing
// record and appends exactly one record per line; -C:1 then -C:2 gives back every record that
// its text form can carry.
//
// The cases are drawn from seeds (random_cases.h says how to run one again alone).
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/ascii_lines.h"
#include "tests/e2e/random_cases.h"
#include "tests/e2e/run_program.h"
#include "tests/fatal_report.h"
#include "tests/rule_models.h"

namespace {

constexpr size_t kRecord = 96;
constexpr int kMostLines = 661;

// Whether the first bytes of actual are expected; else where they first differ.
testing::AssertionResult BeginsWith(const std::string& actual, const std::string& expected) {
  const auto [differ, _] =
      std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
  if (differ == expected.end()) return testing::AssertionSuccess();
  const size_t at = static_cast<size_t>(differ - expected.begin());
  return testing::AssertionFailure()
         << "byte " << at << " (record " << at / kRecord + 1 << ") differs, of " << expected.size()
         << " expected and " << actual.size() << " found";
}

// What a conversion to the list makes of a text: the number of records, or the message that
// ends the run.
struct Reading {
  int lines = 0;
  std::string message;  // empty: the text is converted
};

Reading ReadLikeTheProgram(const std::string& text) {
  const model::TextLines read = model::Lines(text);
  const int lines = static_cast<int>(read.lines.size());
  if (read.error == 62) return {lines, "Input past end of file"};
  if (read.error == 5) return {lines, "Illegal function call"};
  // The table of lines is made after the whole text was counted.
  if (lines > kMostLines) return {lines, "Subscript out of range"};
  return {lines, ""};
}

TEST(PropertyTest, AppendingNeverChangesAnExistingRecordAndAddsOnePerLine) {
  ForEachCase(300, [](std::mt19937& random, const std::string& directory) {
    const std::string list_path = directory + "/DIR.LST";
    const std::optional<std::string> old = RandomList(random);
    const std::string text = RandomText(random);
    unlink(list_path.c_str());
    if (old) WriteFileBytes(list_path, *old);
    WriteFileBytes(directory + "/DIR.ASC", text);
    const Reading reading = ReadLikeTheProgram(text);

    const RunResult run =
        RunRecflip({"-C:2", "-D:DIR.LST", "-A:DIR.ASC"}, {.directory = directory});
    if (!reading.message.empty()) {
      EXPECT_EQ(run.exit_status, 255);
      EXPECT_EQ(FatalMessage(run.output), reading.message);
      EXPECT_EQ(PathExists(list_path), old.has_value());
      if (old) {
        const std::string list = ReadFileBytes(list_path);
        EXPECT_EQ(list.size(), old->size());
        EXPECT_TRUE(BeginsWith(list, *old));
      }
      return;
    }
    EXPECT_EQ(run.exit_status, 0) << FatalMessage(run.output);
    const std::string list = ReadFileBytes(list_path);
    const size_t existing =
        old ? static_cast<size_t>(model::ExistingRecords(static_cast<int64_t>(old->size()))) : 0;
    EXPECT_EQ(list.size(), (existing + static_cast<size_t>(reading.lines)) * kRecord)
        << existing << " records and " << reading.lines << " lines";
    // Every old byte in front of the first new record, a counted fragment included.
    const size_t kept = old ? std::min(old->size(), existing * kRecord) : 0;
    EXPECT_TRUE(BeginsWith(list, old ? old->substr(0, kept) : ""));
  });
}

TEST(PropertyTest, ARecordItsTextFormCarriesComesBackUnchanged) {
  ForEachCase(200, [](std::mt19937& random, const std::string& directory) {
    const int records = OneIn(random, 20) ? kMostLines : Between(random, 1, 30);
    std::string list;
    for (int k = 0; k < records; ++k) {
      list += RandomField(random, 30) + RandomField(random, 30) + RandomField(random, 35) +
              static_cast<char>(Between(random, 0, 9));
    }
    WriteFileBytes(directory + "/OLD.LST", list);
    unlink((directory + "/NEW.LST").c_str());
    if (OneIn(random, 2)) WriteFileBytes(directory + "/NEW.LST", "");  // empty, or absent

    RunResult run = RunRecflip({"-C:1", "-D:OLD.LST", "-A:DIR.ASC"}, {.directory = directory});
    ASSERT_EQ(run.exit_status, 0) << FatalMessage(run.output);
    run = RunRecflip({"-C:2", "-D:NEW.LST", "-A:DIR.ASC"}, {.directory = directory});
    ASSERT_EQ(run.exit_status, 0) << FatalMessage(run.output);
    const std::string back = ReadFileBytes(directory + "/NEW.LST");
    EXPECT_EQ(back.size(), list.size());
    EXPECT_TRUE(BeginsWith(back, list));
  });
}

}  // namespace
