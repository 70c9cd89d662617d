#include "convert/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "convert/formats.h"
#include "failure/error_messages.h"
#include "tests/raised_error.h"
#include "tests/rule_models.h"

namespace {

using Lines = std::vector<std::string>;

// A text handed to the reader in chunks of at most `chunk` bytes, as a file or a pipe would.
struct Feed {
  std::string bytes;
  size_t chunk = kTextChunkSize;
  size_t given = 0;     // bytes handed out so far
  int end_answers = 0;  // calls answered with 0
};

RefillText FeedFrom(Feed& feed) {
  return [&feed](std::span<char> into) {
    const size_t n = std::min({feed.chunk, into.size(), feed.bytes.size() - feed.given});
    std::copy_n(feed.bytes.data() + feed.given, n, into.data());
    feed.given += n;
    if (n == 0) ++feed.end_answers;
    return n;
  };
}

// Reads lines the way the converter counts them: one line, then more until the text ends.
Lines ReadAllLines(Feed& feed) {
  TextInput input;
  input.refill = FeedFrom(feed);
  Lines lines;
  std::string line;
  do {
    ReadTextLine(input, line);
    lines.push_back(line);
  } while (!TextAtEnd(input));
  return lines;
}

struct LineCase {
  std::string bytes;
  Lines lines;  // empty: error 62 at the first line
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << testing::PrintToString(c.bytes); }

class LineRuleTest : public testing::TestWithParam<LineCase> {};

TEST_P(LineRuleTest, SplitsTheTextIntoLines) {
  // The rules must not depend on where a chunk of the file ends (a CR at the end of one chunk
  // and its LF at the start of the next, for one).
  for (const size_t chunk : {size_t{1}, size_t{2}, size_t{3}, kTextChunkSize}) {
    Feed feed{.bytes = GetParam().bytes, .chunk = chunk};
    if (GetParam().lines.empty()) {
      EXPECT_EQ(RaisedError([&] { ReadAllLines(feed); }), kInputPastEndOfFile) << chunk;
    } else {
      EXPECT_EQ(ReadAllLines(feed), GetParam().lines) << "chunk " << chunk;
    }
  }
}

// The model that the fuzz target and the property tests check the reader against reads the same.
TEST_P(LineRuleTest, AreThoseOfTheTestModel) {
  const model::TextLines model = model::Lines(GetParam().bytes);
  EXPECT_EQ(model.lines, GetParam().lines);
  EXPECT_EQ(model.error, GetParam().lines.empty() ? kInputPastEndOfFile : 0);
}

// A CR LF B CR LF and so on, written out.
INSTANTIATE_TEST_SUITE_P(
    LineCounts, LineRuleTest,
    testing::Values(LineCase{"A\r\nB\r\n", {"A", "B"}}, LineCase{"A\r\nB", {"A", "B"}},
                    LineCase{"A\r\nB\r\n\r\n", {"A", "B", ""}},
                    LineCase{"A\r\nB\r\n\x1A", {"A", "B"}}, LineCase{"A\r\n\x1A" "B\r\n", {"A"}},
                    LineCase{"A\rB\r", {"A", "B"}}, LineCase{"A\r\r\nB", {"A", "", "B"}},
                    LineCase{"A\nB\n", {"A\nB\n"}}, LineCase{"A\n\rB\r\n", {"A\n\rB"}},
                    LineCase{"\r\n", {""}}, LineCase{std::string(1, '\0'), {""}},
                    LineCase{std::string("A\0B\r\n", 5), {"AB"}}, LineCase{"", {}},
                    LineCase{"\x1A", {}}, LineCase{"\x1A" "A\r\n", {}}));

INSTANTIATE_TEST_SUITE_P(
    MoreRules, LineRuleTest,
    testing::Values(
        // 1Ah inside a line ends the text there; the line counts.
        LineCase{"AB\x1A" "CD\r\n", {"AB"}},
        // After an ending CR, the end of the text is not consumed as a line ending.
        LineCase{"A\r\x1A", {"A"}},
        // A byte other than LF behind an ending CR starts the next line, even a dropped 00h.
        LineCase{std::string("A\r\0\nB", 5), {"A", "\nB"}},
        // A dropped 00h between a stored LF and a CR: the CR ends the line.
        LineCase{std::string("A\n\0\rB", 5), {"A\n", "B"}},
        // Only the CR right behind a stored LF is stored; the next CR ends the line.
        LineCase{"A\n\r\rB", {"A\n\r", "B"}},
        // An LF consumed as a line ending is not stored, so a CR behind it ends a line.
        LineCase{"A\r\n\rB", {"A", "", "B"}},
        // A line of nothing but 00h bytes is an empty line.
        LineCase{std::string("\0\0\r\nB", 5), {"", "B"}},
        // Tabs and bytes 80h-FFh are stored unchanged.
        LineCase{"\tA \xFF\xB3\x80\r\n", {"\tA \xFF\xB3\x80"}}));

TEST(LineReaderTest, StoresEveryByteButTheFourSpecialOnes) {
  std::string bytes;
  for (int byte = 1; byte <= 0xFF; ++byte) {
    if (byte != 0x0A && byte != 0x0D && byte != 0x1A) bytes.push_back(static_cast<char>(byte));
  }
  Feed feed{.bytes = bytes};
  EXPECT_EQ(ReadAllLines(feed), Lines{bytes});
}

TEST(LineReaderTest, FindsEachSpecialByteAtEveryPlaceInALongRun) {
  // Runs of plain bytes are scanned 16 bytes at a time, the rest one by one; a byte with a rule
  // of its own, or a plain one just beside them in value, must count wherever it stands: in the
  // first or a later block of 16, or in the rest.
  constexpr size_t kRun = 2 * 16 + 7;
  for (size_t at = 1; at + 1 < kRun; ++at) {  // bytes on both sides
    const std::string before(at, 'x');
    const std::string after(kRun - at - 1, 'x');
    const auto lines = [&](char byte) {
      Feed feed{.bytes = before + byte + after + "\r\n"};
      return ReadAllLines(feed);
    };
    EXPECT_EQ(lines('\0'), Lines{before + after}) << at;
    EXPECT_EQ(lines('\r'), (Lines{before, after})) << at;
    EXPECT_EQ(lines('\n'), Lines{before + '\n' + after}) << at;
    EXPECT_EQ(lines('\x1A'), Lines{before}) << at;
    for (const char plain : {'\x01', '\x09', '\x19', '\x1B', ' ', '\x80', '\xFF'}) {
      EXPECT_EQ(lines(plain), Lines{before + plain + after}) << at << " " << int{plain};
    }
  }
}

TEST(LineReaderTest, ReadsTheProgramsOwnLinesAndTheirNearMissesByTheRules) {
  // A line of 99 plain bytes and CR LF, the same with one byte that has a rule anywhere, or cut by
  // the end of a piece of the file: each gives what the rules give.
  const std::string plain(kLineSize, 'x');
  std::vector<std::string> texts = {plain + "\r\nB\r\n", plain + "\r\r\n", plain + "\rB",
                                    plain + "\r", plain + "\n\r\n", plain + "x\r\n"};
  for (size_t at = 0; at < kLineSize; ++at) {
    for (const char byte : {'\0', '\n', '\r', '\x1A', '\t'}) {
      std::string line = plain;
      line[at] = byte;
      texts.push_back(line + "\r\n" + plain + "\r\n");
    }
  }
  for (const std::string& text : texts) {
    const model::TextLines model = model::Lines(text);
    for (const size_t chunk : {size_t{100}, size_t{101}, kTextChunkSize}) {
      Feed read{.bytes = text, .chunk = chunk};
      if (model.error != 0) {  // 1Ah first: no text at all
        EXPECT_EQ(RaisedError([&] { ReadAllLines(read); }), model.error);
      } else {
        EXPECT_EQ(ReadAllLines(read), model.lines) << testing::PrintToString(text) << chunk;
      }
    }
  }
}

TEST(LineReaderTest, FailsWithInputPastEndOnceTheTextIsUsedUp) {
  Feed feed{.bytes = "A\r\n\x1A" "B\r\n"};
  TextInput input;
  input.refill = FeedFrom(feed);
  EXPECT_FALSE(TextAtEnd(input));
  EXPECT_FALSE(TextAtEnd(input));  // looking consumes nothing
  std::string line;
  ReadTextLine(input, line);
  EXPECT_EQ(line, "A");
  EXPECT_TRUE(TextAtEnd(input));
  EXPECT_TRUE(TextAtEnd(input));
  EXPECT_EQ(RaisedError([&] { ReadTextLine(input, line); }), kInputPastEndOfFile);
  EXPECT_EQ(RaisedError([&] { ReadTextLine(input, line); }), kInputPastEndOfFile);
}

TEST(LineReaderTest, AsksTheFileNoMoreOnceItsDataHasEnded) {
  Feed feed{.bytes = "A"};
  TextInput input;
  input.refill = FeedFrom(feed);
  std::string line;
  ReadTextLine(input, line);
  EXPECT_EQ(line, "A");
  EXPECT_TRUE(TextAtEnd(input));
  EXPECT_EQ(RaisedError([&] { ReadTextLine(input, line); }), kInputPastEndOfFile);
  EXPECT_EQ(feed.end_answers, 1);
}

TEST(LineReaderTest, ReadsALineOfTheLongestLength) {
  const std::string longest(kLongestLine, 'x');
  ASSERT_EQ(longest.size(), 32766u);
  Feed ended{.bytes = longest + "\r\nB", .chunk = 1000};
  EXPECT_EQ(ReadAllLines(ended), (Lines{longest, "B"}));
  Feed unended{.bytes = longest};
  EXPECT_EQ(ReadAllLines(unended), Lines{longest});
  // Dropped 00h bytes are no characters.
  Feed with_nul{.bytes = std::string(1000, '\0') + longest + std::string(1, '\0') + "\r"};
  EXPECT_EQ(ReadAllLines(with_nul), Lines{longest});
}

TEST(LineReaderTest, RefusesALineOneCharacterLonger) {
  for (const std::string& ending : {std::string("\r\n"), std::string()}) {
    Feed feed{.bytes = std::string(kLongestLine + 1, 'x') + ending};
    EXPECT_EQ(RaisedError([&] { ReadAllLines(feed); }), kIllegalFunctionCall);
  }
  // A later line that is too long fails too, after the earlier ones were read.
  Feed later{.bytes = "A\r\n" + std::string(kLongestLine + 1, '\n')};
  EXPECT_EQ(RaisedError([&] { ReadAllLines(later); }), kIllegalFunctionCall);
}

TEST(LineReaderTest, FindsAHugeLineTooLongWithoutReadingItWhole) {
  Feed feed{.bytes = std::string(16 << 20, 'x'), .chunk = 4096};
  EXPECT_EQ(RaisedError([&] { ReadAllLines(feed); }), kIllegalFunctionCall);
  EXPECT_LE(feed.given, kLongestLine + 1 + feed.chunk);
}

}  // namespace
