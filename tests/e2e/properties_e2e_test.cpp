// What no run of recflip may lose, checked over many random cases: -C:2 keeps every existing
// record and appends exactly one record per line; -C:1 then -C:2 gives back every record that
// its text form can carry.
//
// The cases are drawn from seeds: case k of a test uses the base seed plus k. RECFLIP_SEED sets
// the base seed and RECFLIP_CASES the number of cases, so a failing case, whose seed the
// failure names, runs again alone with RECFLIP_SEED=<its seed> RECFLIP_CASES=1.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/ascii_lines.h"
#include "tests/e2e/run_program.h"
#include "tests/fatal_report.h"
#include "tests/rule_models.h"

namespace {

constexpr size_t kRecord = 96;
constexpr int kMostLines = 661;

uint32_t EnvironmentNumber(const char* name, uint32_t otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr ? static_cast<uint32_t>(std::strtoul(value, nullptr, 10)) : otherwise;
}

// Runs check(random, directory) for every case seed, on a few threads with a scratch directory
// each, naming the seed of any case that fails. After a failure no further case is begun.
template <typename Check>
void ForEachCase(uint32_t default_cases, const Check& check) {
  const uint32_t base = EnvironmentNumber("RECFLIP_SEED", 20240611);
  const uint32_t cases = EnvironmentNumber("RECFLIP_CASES", default_cases);
  std::atomic<uint32_t> next = 0;
  std::atomic<bool> failed = false;
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w) {
    workers.emplace_back([&, directory = ScratchDirectory()] {
      for (uint32_t k; !failed && (k = next++) < cases;) {
        const uint32_t seed = base + k;
        SCOPED_TRACE("case seed " + std::to_string(seed) +
                     " (RECFLIP_SEED=" + std::to_string(seed) + " RECFLIP_CASES=1 runs it alone)");
        std::mt19937 random(seed);
        try {
          check(random, directory);
        } catch (const std::exception& e) {
          ADD_FAILURE() << e.what();
        }
        if (testing::Test::HasFailure()) failed = true;
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
}

int Between(std::mt19937& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

bool OneIn(std::mt19937& random, int n) { return Between(random, 1, n) == 1; }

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

std::string RandomBytes(std::mt19937& random, size_t size, int low, int high) {
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(Between(random, low, high));
  return bytes;
}

// An existing list file of any bytes: absent, empty, whole records, or whole records and a
// fragment, of exactly 48 bytes now and then (counted behind an odd number of records only).
std::optional<std::string> RandomList(std::mt19937& random) {
  if (OneIn(random, 8)) return std::nullopt;
  const size_t records = static_cast<size_t>(Between(random, 0, 24));
  const int kind = Between(random, 0, 3);
  const size_t fragment = kind == 0   ? 0
                          : kind == 1 ? 48
                                      : static_cast<size_t>(Between(random, 1, 95));
  return RandomBytes(random, records * kRecord + fragment, 0, 255);
}

// One line of text: printable bytes with tabs, commas, 00h, bytes above 7Fh and, with lf, LF among
// them.
std::string RandomLine(std::mt19937& random, bool lf = true) {
  std::string line(static_cast<size_t>(Between(random, 0, 130)), '\0');
  for (char& byte : line) {
    const int kind = Between(random, 0, 39);
    byte = kind == 0   ? '\0'
           : kind == 1 ? '\t'
           : kind == 2 ? (lf ? '\n' : ',')
           : kind == 3 ? static_cast<char>(Between(random, 0x80, 0xFF))
                       : static_cast<char>(Between(random, 0x20, 0x7E));
  }
  return line;
}

// A text of lines with every kind of line end, its last line with or without one; now and then
// more lines than a list may take, a line about as long as a line may be, a 1Ah that ends the
// text early, or no text at all.
std::string RandomText(std::mt19937& random) {
  static const std::string kEnds[] = {"\r\n", "\r\n", "\r\n",   "\r",
                                      "\n",   "\n\r", "\r\r\n", std::string("\0\r\n", 3)};
  if (OneIn(random, 40))
    return OneIn(random, 2) ? ""
                            : "\x1A"
                              "rest\r\n";
  // Near the limit, every line ends in CR LF so that the count stays near it.
  const bool many = OneIn(random, 15);
  const int lines = many ? Between(random, kMostLines - 3, kMostLines + 3) : Between(random, 1, 40);
  const int long_line = OneIn(random, 10) ? Between(random, 1, lines) : 0;
  std::string text;
  for (int i = 1; i <= lines; ++i) {
    text += i == long_line ? std::string(model::kLongestLine - 1 + Between(random, 0, 2), 'L')
                           : RandomLine(random, !many);
    text += kEnds[many ? 0 : Between(random, 0, 7)];
  }
  if (OneIn(random, 3)) text += RandomLine(random);  // a last line without its end
  if (OneIn(random, 10)) {
    text.insert(static_cast<size_t>(Between(random, 0, static_cast<int>(text.size()))), 1, '\x1A');
  }
  return text;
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

// A text of 0 to width bytes from 20h to FFh that does not begin with a blank, filled with
// blanks: all that the text form carries unchanged.
std::string RandomField(std::mt19937& random, size_t width) {
  const int kind = Between(random, 0, 4);
  const size_t size = kind == 0 ? 0
                      : kind == 1
                          ? width
                          : static_cast<size_t>(Between(random, 1, static_cast<int>(width)));
  std::string field = RandomBytes(random, size, 0x20, 0xFF);
  if (!field.empty() && field[0] == ' ') field[0] = static_cast<char>(Between(random, 0x21, 0xFF));
  field.resize(width, ' ');
  return field;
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
