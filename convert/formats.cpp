#include "convert/formats.h"

#include <algorithm>
#include <charconv>
#include <span>

namespace {

template <size_t N>
void PutField(RecordBytes& bytes, size_t offset, const std::array<char, N>& field) {
  std::copy(field.begin(), field.end(), bytes.begin() + static_cast<ptrdiff_t>(offset));
}

template <size_t N>
void GetField(const RecordBytes& bytes, size_t offset, std::array<char, N>& field) {
  std::copy_n(bytes.begin() + static_cast<ptrdiff_t>(offset), N, field.begin());
}

// The text of a line's columns, trimmed, left-aligned in field and blank-filled. The columns are
// copied whole and only their leading blanks moved out: trailing blanks are the fill already,
// so a text that starts in its first column costs no more than the copy.
template <size_t N>
void SetTextFromColumns(std::array<char, N>& field, const AsciiLine& line, size_t column) {
  std::copy_n(line.begin() + static_cast<ptrdiff_t>(column), N, field.begin());
  const auto text = std::find_if(field.begin(), field.end(), [](char c) { return c != kBlank; });
  if (text != field.begin()) {
    std::fill(std::copy(text, field.end(), field.begin()), field.end(), kBlank);
  }
}

}  // namespace

RecordBytes EncodeRecord(const ListRecord& record) {
  RecordBytes bytes;
  PutField(bytes, kTextAOffset, record.TextA);
  PutField(bytes, kTextBOffset, record.TextB);
  PutField(bytes, kTextCOffset, record.TextC);
  bytes[kCodeByteOffset] = static_cast<char>(record.CodeByte);
  return bytes;
}

ListRecord DecodeRecord(const RecordBytes& bytes) {
  ListRecord record;
  GetField(bytes, kTextAOffset, record.TextA);
  GetField(bytes, kTextBOffset, record.TextB);
  GetField(bytes, kTextCOffset, record.TextC);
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
  auto out = std::copy(record.TextA.begin(), record.TextA.end(), line.begin());
  *out++ = ',';
  out = std::copy(record.TextB.begin(), record.TextB.end(), out);
  *out++ = ',';
  out = std::copy(record.TextC.begin(), record.TextC.end(), out);
  *out++ = ',';
  *out = NumberText(record.CodeByte).front();
  return line;
}

ListRecord LineToRecord(std::string_view text) {
  const AsciiLine line = FitLine(text);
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
