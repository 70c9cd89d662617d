#include "convert/formats.h"

#include <algorithm>
#include <charconv>
#include <span>

ListRecord RecordBuffer{};

namespace {

template <size_t N>
void PutField(RecordBytes& bytes, size_t offset, const std::array<char, N>& field) {
  std::copy(field.begin(), field.end(), bytes.begin() + static_cast<ptrdiff_t>(offset));
}

template <size_t N>
void GetField(const RecordBytes& bytes, size_t offset, std::array<char, N>& field) {
  std::copy_n(bytes.begin() + static_cast<ptrdiff_t>(offset), N, field.begin());
}

std::string_view Text(std::span<const char> field) { return {field.data(), field.size()}; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.back() == kBlank) text.remove_suffix(1);
  while (!text.empty() && text.front() == kBlank) text.remove_prefix(1);
  return text;
}

// The text of a line's columns, trimmed, left-aligned in field and blank-filled.
template <size_t N>
void SetTextFromColumns(std::array<char, N>& field, const AsciiLine& line, size_t column) {
  const std::string_view text = TrimBlanks(Text(std::span(line).subspan(column, N)));
  field.fill(kBlank);
  std::copy(text.begin(), text.end(), field.begin());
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
  line.fill(kBlank);
  std::copy_n(text.begin(), std::min(text.size(), kLineSize), line.begin());
  return line;
}

AsciiLine RecordToLine(const ListRecord& record) {
  std::string text;
  text.reserve(kLineSize + 2);
  text += Text(record.TextA);
  text += ',';
  text += Text(record.TextB);
  text += ',';
  text += Text(record.TextC);
  text += ',';
  text += NumberText(record.CodeByte);
  return FitLine(text);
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
