// The record and line formats over any bytes: the two mappings, the record count and the line
// table.
//
// Checked:
// - a record's bytes decode and encode back unchanged, and its line holds its texts as they are,
//   commas in columns 31, 62 and 98 and the leading digit of its code in column 99; a record
//   whose texts have no leading blank and whose code is 0 to 9 comes back from its line unchanged;
// - a line of any length gives a record whose texts are the line's columns without blanks at
//   either end, left-aligned and blank-filled, and whose code is the digit in column 99 or 0;
//   line to record to line is stable after one round;
// - the record count of a size is the nearest whole number of records, a half to the even one;
// - a line table takes 1 to 661 slots and nothing else (9), a slot outside it is refused (9),
//   and each slot holds the last text stored in it cut or blank-filled to 99 bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/formats.h"
#include "convert/line_table.h"
#include "failure/error_messages.h"
#include "fuzz/fuzz_check.h"
#include "tests/raised_error.h"

namespace {

std::string_view Bytes(std::span<const char> bytes) { return {bytes.data(), bytes.size()}; }

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A line by its definition: the text cut after 99 bytes or blank-filled to them.
std::string Fitted(std::string_view text) {
  std::string line(text.substr(0, kLineSize));
  line.resize(kLineSize, ' ');
  return line;
}

void CheckRecord(const RecordBytes& bytes) {
  const ListRecord record = DecodeRecord(bytes);
  Require(EncodeRecord(record) == bytes, "a record decodes and encodes back unchanged");
  const AsciiLine line = RecordToLine(record);
  const std::string_view text = Bytes(line);
  const std::string_view stored = Bytes(bytes);
  const auto code = static_cast<uint8_t>(bytes[kCodeByteOffset]);
  Require(text.substr(0, 30) == stored.substr(0, 30) && text.substr(31, 30) == stored.substr(30, 30) &&
              text.substr(62, 35) == stored.substr(60, 35),
          "a line holds the record's texts as they are");
  Require(text[30] == ',' && text[61] == ',' && text[97] == ',', "commas in columns 31, 62, 98");
  Require(text[98] == std::to_string(code)[0], "column 99 is the code's leading digit");

  const bool left_aligned = stored[0] != ' ' && stored[30] != ' ' && stored[60] != ' ';
  if (left_aligned && code <= 9) {
    Require(EncodeRecord(LineToRecord(text)) == bytes,
            "a record without leading blanks and with a code of 0 to 9 comes back unchanged");
  }
}

template <size_t N>
void CheckField(const std::array<char, N>& field, std::string_view columns) {
  const std::string_view text = Trimmed(columns);
  const std::string_view value = Bytes(field);
  Require(value.substr(0, text.size()) == text &&
              value.find_first_not_of(' ', text.size()) == std::string_view::npos,
          "a text is its columns without blanks at either end, left-aligned, blank-filled");
}

void CheckLine(std::string_view text) {
  const std::string fitted = Fitted(text);
  Require(Bytes(FitLine(text)) == fitted, "a line is cut after 99 bytes or blank-filled");
  const ListRecord record = LineToRecord(text);
  CheckField(record.TextA, std::string_view(fitted).substr(0, 30));
  CheckField(record.TextB, std::string_view(fitted).substr(31, 30));
  CheckField(record.TextC, std::string_view(fitted).substr(62, 35));
  const char digit = fitted[98];
  Require(record.CodeByte == (digit >= '0' && digit <= '9' ? digit - '0' : 0),
          "the code is the digit in column 99, else 0");

  const AsciiLine once = RecordToLine(record);
  const ListRecord again = LineToRecord(Bytes(once));
  Require(EncodeRecord(again) == EncodeRecord(record), "line to record to line is stable");
  Require(RecordToLine(again) == once, "line to record to line is stable");
}

void CheckRecordCount(int64_t size) {
  const int64_t count = ExistingRecords(size);
  const __int128 rest = static_cast<__int128>(size) - static_cast<__int128>(count) * kRecordSize;
  const __int128 half = kRecordSize / 2;
  Require(rest >= -half && rest <= half, "the record count is the nearest whole number");
  if (rest == half || rest == -half) Require(count % 2 == 0, "a half rounds to the even count");
}

void CheckLineTable(FuzzedDataProvider& provider) {
  const int64_t count = provider.ConsumeBool() ? provider.ConsumeIntegralInRange<int64_t>(-2, 700)
                                               : provider.ConsumeIntegral<int64_t>();
  LineTable table;
  const int created = RaisedError([&] { table = CreateLineTable(count); });
  Require(created == (count >= 1 && count <= kMaxLines ? 0 : kSubscriptOutOfRange),
          "a table takes 1 to 661 slots, any other count is 9");
  if (created != 0) return;

  std::vector<std::string> expected(static_cast<size_t>(count), Fitted(""));
  while (provider.remaining_bytes() > 0) {
    const int64_t slot = provider.ConsumeIntegralInRange<int64_t>(-1, count + 2);
    const std::string text = provider.ConsumeRandomLengthString(200);
    const bool inside = slot >= 1 && slot <= count;
    Require(RaisedError([&] { StoreLine(table, slot, text); }) == (inside ? 0 : kSubscriptOutOfRange),
            "a slot outside the table is 9");
    if (inside) expected[static_cast<size_t>(slot - 1)] = Fitted(text);
  }
  for (int64_t slot = 1; slot <= count; ++slot) {
    Require(Bytes(FetchLine(table, slot)) == expected[static_cast<size_t>(slot - 1)],
            "a slot holds the last text stored in it");
  }
  Require(RaisedError([&] { FetchLine(table, count + 1); }) == kSubscriptOutOfRange,
          "fetching past the last slot is 9");
  ReleaseLineTable(table);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  // Missing bytes of a record read as 00h, as at the end of a Dir.Lst file.
  RecordBytes record{};
  const std::vector<char> given = provider.ConsumeBytes<char>(kRecordSize);
  std::copy(given.begin(), given.end(), record.begin());
  CheckRecord(record);
  CheckRecordCount(provider.ConsumeIntegralInRange<int64_t>(0, INT64_MAX));
  CheckLine(provider.ConsumeRandomLengthString(300));
  CheckLineTable(provider);
  return 0;
}
