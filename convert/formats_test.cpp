/*
 * Checks the mapping between a record, its 96 bytes and its 99-column line, and the rounding of a
 * file size to a count of records. The expected lines and records are put together from padded
 * strings by the small helpers at the top, not by the functions under test. Records are compared
 * in their encoded form, since ListRecord has no equality of its own; the coding tests check that
 * form byte by byte.
 */
#include "convert/formats.h"

#include <gtest/gtest.h>

#include "tests/rule_models.h"

namespace {

// The size is passed along because a line may hold 00h, which would end a plain C string early.
std::string Line(const AsciiLine& line) { return {line.data(), line.size()}; }

// The text must not be longer than N: the copy has no bound of its own. A fill other than a blank
// lets a test tell kept bytes from blank-filling.
template <size_t N>
std::array<char, N> Field(std::string_view text, char fill = ' ') {
  std::array<char, N> field;
  field.fill(fill);
  std::copy(text.begin(), text.end(), field.begin());
  return field;
}

ListRecord Record(std::string_view a, std::string_view b, std::string_view c, uint8_t code) {
  return {Field<kTextAWidth>(a), Field<kTextBWidth>(b), Field<kTextCWidth>(c), code};
}

std::string Padded(std::string_view text, size_t width) {
  std::string padded(text);
  padded.resize(width, ' ');
  return padded;
}

TEST(ExistingRecordsTest, RoundsTheSizeInRecordsHalfToEven) {
  // The exact halves show the rule: 48 is 0.5 records and gives 0, 144 is 1.5 and gives 2, 240 is
  // 2.5 and gives 2, 336 is 3.5 and gives 4. One byte more or less than a half goes to the nearer
  // number.
  const std::pair<int64_t, int64_t> cases[] = {
      {0, 0}, {47, 0}, {48, 0}, {49, 1}, {96, 1}, {143, 1}, {144, 2}, {145, 2}, {192, 2},
      {239, 2}, {240, 2}, {241, 3}, {336, 4}, {661 * 96 + 47, 661}, {661 * 96 + 48, 662},
      // Exact far beyond 32 bits and beyond what a double holds to the byte.
      {96 * (int64_t{1} << 33) + 48, int64_t{1} << 33},
      {96 * ((int64_t{1} << 33) + 1) + 48, (int64_t{1} << 33) + 2},
      {96 * (int64_t{1} << 56) + 47, int64_t{1} << 56},
      {96 * (int64_t{1} << 56) + 49, (int64_t{1} << 56) + 1},
  };
  for (const auto& [size, records] : cases) {
    EXPECT_EQ(ExistingRecords(size), records) << size;
    // The model that the property tests check appending against, within its range.
    if (size < int64_t{1} << 40) {
      EXPECT_EQ(model::ExistingRecords(size), records) << size;
    }
  }
}

TEST(RecordToLineTest, JoinsTheFieldsWithCommas) {
  const std::string expected = Padded("ABC", 30) + "," + Padded("DEF", 30) + "," +
                               Padded("GHI", 35) + ",5";
  // Guards the expectation itself: 30 + 1 + 30 + 1 + 35 + 2 is 99.
  ASSERT_EQ(expected.size(), kLineSize);
  EXPECT_EQ(Line(RecordToLine(Record("ABC", "DEF", "GHI", 5))), expected);
}

TEST(RecordToLineTest, Column99HoldsTheFirstDigitOfTheCode) {
  const std::pair<uint8_t, char> cases[] = {{0, '0'},  {7, '7'},   {9, '9'},   {10, '1'},
                                            {42, '4'}, {99, '9'},  {100, '1'}, {255, '2'}};
  for (const auto& [code, digit] : cases) {
    const AsciiLine line = RecordToLine(Record("", "", "", code));
    EXPECT_EQ(line[kLineCodeColumn], digit) << int{code};
    // The columns in front stay the same for codes of one, two or three digits, so a longer code
    // shifts nothing.
    EXPECT_EQ(Line(line).substr(0, 98), Padded("", 30) + "," + Padded("", 30) + "," +
                                            Padded("", 35) + ",");
  }
}

TEST(RecordToLineTest, KeepsEveryByteOfTheTexts) {
  // The length 7 is needed because the third byte is 00h; without it the string would stop after
  // CR LF.
  const std::string a("\r\n\0\x1A,\t\xFF", 7);
  const ListRecord record{Field<kTextAWidth>(a, '\0'), Field<kTextBWidth>("\x1A", '\r'),
                          Field<kTextCWidth>("", '\n'), 1};
  const std::string line = Line(RecordToLine(record));
  EXPECT_EQ(line.substr(0, 30), a + std::string(23, '\0'));
  EXPECT_EQ(line[31], '\x1A');
  EXPECT_EQ(line.substr(32, 29), std::string(29, '\r'));
  EXPECT_EQ(line.substr(62, 35), std::string(35, '\n'));
  EXPECT_EQ(line[30], ',');
  EXPECT_EQ(line[61], ',');
  EXPECT_EQ(line[97], ',');
}

// A single X walks through all 96 offsets. The three texts joined are the first 95 bytes in order,
// so X must be found at its own offset, or not at all when it is the code byte.
TEST(RecordCodingTest, EachByteBelongsToItsField) {
  for (size_t at = 0; at < kRecordSize; ++at) {
    RecordBytes bytes;
    bytes.fill('.');
    bytes[at] = 'X';
    const ListRecord record = DecodeRecord(bytes);
    const std::string text = std::string(record.TextA.data(), 30) +
                             std::string(record.TextB.data(), 30) +
                             std::string(record.TextC.data(), 35);
    EXPECT_EQ(text.find('X'), at < kCodeByteOffset ? at : std::string::npos) << at;
    EXPECT_EQ(record.CodeByte, at == kCodeByteOffset ? 'X' : '.') << at;
    EXPECT_EQ(EncodeRecord(record), bytes) << at;
  }
  RecordBytes bytes;
  // 37 is odd, so the 96 values differ from each other modulo 256 and a swapped byte would show.
  // The last one is 95 x 37 + 200 = 3715, which is 131 in a byte, so the code also makes the trip
  // above 127.
  for (size_t i = 0; i < kRecordSize; ++i) bytes[i] = static_cast<char>(i * 37 + 200);
  EXPECT_EQ(EncodeRecord(DecodeRecord(bytes)), bytes);
}

// A tab counts as one byte and is not expanded. In the last case "y" is the 99th byte and stays,
// while "z" is cut.
TEST(FitLineTest, CutsOrFillsWithBlanks) {
  EXPECT_EQ(Line(FitLine("")), std::string(99, ' '));
  EXPECT_EQ(Line(FitLine("ab\t")), "ab\t" + std::string(96, ' '));
  EXPECT_EQ(Line(FitLine(std::string(98, 'x') + "yz")), std::string(98, 'x') + "y");
}

struct LineCase {
  std::string line;
  std::string a, b, c;  // the texts, before blank-filling
  uint8_t code;
};

// PrintToString quotes the line and escapes its control bytes, so tabs and trailing blanks can be
// seen in a failure.
void PrintTo(const LineCase& c, std::ostream* os) { *os << testing::PrintToString(c.line); }

class LineToRecordTest : public testing::TestWithParam<LineCase> {};

// A std::string selects the string_view overload, so every case is fitted to 99 bytes before its
// columns are taken.
TEST_P(LineToRecordTest, TakesEachFieldFromItsColumns) {
  const ListRecord record = LineToRecord(GetParam().line);
  const ListRecord expected = Record(GetParam().a, GetParam().b, GetParam().c, GetParam().code);
  EXPECT_EQ(EncodeRecord(record), EncodeRecord(expected));
}

// In the case that pads "A" to 31, the last blank stands where the comma would, so "BB" starts at
// index 31, the first column of TextB. The last case fills each text to its full width, where
// neither blanks nor a separator may leak in.
INSTANTIATE_TEST_SUITE_P(
    Table, LineToRecordTest,
    testing::Values(
        LineCase{Padded("ABC", 30) + "," + Padded("DEF", 30) + "," + Padded("GHI", 35) + ",5",
                 "ABC", "DEF", "GHI", 5},
        // Leading and trailing blanks go; tabs and other bytes stay.
        LineCase{Padded("  A B", 30) + "," + Padded("\tT\t", 30) + "," + Padded("   ", 35) + ", ",
                 "A B", "\tT\t", "", 0},
        // Separators are not looked at; column 99 reads a digit or gives 0.
        LineCase{Padded("A", 30) + "x" + Padded("B", 30) + "y" + Padded("C", 35) + "z9", "A",
                 "B", "C", 9},
        LineCase{Padded("", 98) + "-", "", "", "", 0}, LineCase{Padded("", 98) + "X", "", "", "", 0},
        // A short line: blank texts for the columns it does not reach, code 0.
        LineCase{"", "", "", "", 0}, LineCase{"SHORT", "SHORT", "", "", 0},
        LineCase{Padded("A", 31) + "BB", "A", "BB", "", 0},
        // A long line is cut after column 99.
        LineCase{Padded("", 98) + "12345", "", "", "", 1},
        LineCase{std::string(30, 'a') + "," + std::string(30, 'b') + "," + std::string(35, 'c') +
                     ",7",
                 std::string(30, 'a'), std::string(30, 'b'), std::string(35, 'c'), 7}));

// The range goes beyond the 0 to 255 of a code byte to both ends of int16_t; -32768 is the longest
// text, six characters.
TEST(NumberTextTest, GivesTheDigitsWithoutBlanks) {
  const std::pair<int16_t, std::string_view> cases[] = {
      {0, "0"}, {7, "7"}, {255, "255"}, {-5, "-5"}, {32767, "32767"}, {-32768, "-32768"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(NumberText(value), text) << value;
}

}  // namespace
