#include "convert/formats.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

// A field's bytes copied to or from its fixed place.
template <size_t N>
void PutField(char* to, const std::array<char, N>& field) {
  std::memcpy(to, field.data(), N);
}

template <size_t N>
void GetField(std::array<char, N>& field, const char* from) {
  std::memcpy(field.data(), from, N);
}

// The text of a line's columns, trimmed, left-aligned in field and blank-filled. The columns are
// copied whole and only their leading blanks moved out: trailing blanks are the fill already,
// so a text that starts in its first column costs no more than the copy.
template <size_t N>
void SetTextFromColumns(std::array<char, N>& field, const AsciiLine& line, size_t column) {
  GetField(field, &line[column]);
  const auto text = std::find_if(field.begin(), field.end(), [](char c) { return c != kBlank; });
  if (text != field.begin()) {
    std::fill(std::copy(text, field.end(), field.begin()), field.end(), kBlank);
  }
}

}  // namespace

RecordBytes EncodeRecord(const ListRecord& record) {
  RecordBytes bytes;
  PutField(&bytes[kTextAOffset], record.TextA);
  PutField(&bytes[kTextBOffset], record.TextB);
  PutField(&bytes[kTextCOffset], record.TextC);
  bytes[kCodeByteOffset] = static_cast<char>(record.CodeByte);
  return bytes;
}

ListRecord DecodeRecord(const RecordBytes& bytes) {
  ListRecord record;
  GetField(record.TextA, &bytes[kTextAOffset]);
  GetField(record.TextB, &bytes[kTextBOffset]);
  GetField(record.TextC, &bytes[kTextCOffset]);
  record.CodeByte = static_cast<uint8_t>(bytes[kCodeByteOffset]);
  return record;
}

int64_t ExistingRecords(int64_t size) {
  // size / 96.0 rounded half to even, in integers so that no size loses precision.
  const int64_t whole = size / static_cast<int64_t>(kRecordSize);
  const int64_t rest = size % static_cast<int64_t>(kRecordSize);
  constexpr int64_t kHalf = kRecordSize / 2;
  if (rest > kHalf || (rest == kHalf && whole % 2 == 1)) return whole + 1;
  return whole;
}

AsciiLine FitLine(std::string_view text) {
  AsciiLine line;
  const auto end = std::copy_n(text.begin(), std::min(text.size(), kLineSize), line.begin());
  std::fill(end, line.end(), kBlank);
  return line;
}

AsciiLine RecordToLine(const ListRecord& record) {
  // Built in place rather than joined and then cut: the joined text is 99 to 101 bytes, and the
  // line keeps its first 99, so only the first character of the code's text ever lands.
  static_assert(kTextAWidth + kTextBWidth + kTextCWidth + 4 == kLineSize);
  AsciiLine line;
  PutField(&line[kLineTextAColumn], record.TextA);
  line[kLineTextBColumn - 1] = ',';
  PutField(&line[kLineTextBColumn], record.TextB);
  line[kLineTextCColumn - 1] = ',';
  PutField(&line[kLineTextCColumn], record.TextC);
  line[kLineCodeColumn - 1] = ',';
  line[kLineCodeColumn] = NumberText(record.CodeByte).front();
  return line;
}

ListRecord LineToRecord(std::string_view text) { return LineToRecord(FitLine(text)); }

ListRecord LineToRecord(const AsciiLine& line) {
  ListRecord record;
  SetTextFromColumns(record.TextA, line, kLineTextAColumn);
  SetTextFromColumns(record.TextB, line, kLineTextBColumn);
  SetTextFromColumns(record.TextC, line, kLineTextCColumn);
  const char code = line[kLineCodeColumn];
  record.CodeByte = code >= '0' && code <= '9' ? static_cast<uint8_t>(code - '0') : 0;
  return record;
}

std::string NumberText(int16_t value) {
  char digits[8];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}
