/*
 * Builds ASCII lines and list records from the same fields through one filling step, so that line
 * k and record k correspond.
 */
#include "tests/e2e/ascii_lines.h"

namespace {

// Cuts before it pads, so a long text cannot shift the fields behind it: 40 characters at width 30
// keep the first 30.
std::string Filled(std::string_view text, size_t width) {
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  return field;
}

}  // namespace

std::string AsciiLineOf(std::string_view a, std::string_view b, std::string_view c, char digit) {
  return Filled(a, 30) + "," + Filled(b, 30) + "," + Filled(c, 35) + "," + digit + "\r\n";
}

std::string ListRecordOf(std::string_view a, std::string_view b, std::string_view c,
                         unsigned char code) {
  // The code is appended as a raw byte, so code 0 adds 00h, not the character '0'.
  return Filled(a, 30) + Filled(b, 30) + Filled(c, 35) + static_cast<char>(code);
}

std::string NumberedLine(int k) {
  const std::string n = std::to_string(k);
  return AsciiLineOf("NAME " + n, "PLACE " + n, "REMARK " + n, static_cast<char>('0' + k % 10));
}

std::string NumberedRecord(int k) {
  const std::string n = std::to_string(k);
  return ListRecordOf("NAME " + n, "PLACE " + n, "REMARK " + n,
                      static_cast<unsigned char>(k % 10));
}

std::string NumberedText(int first, int last) {
  std::string text;
  for (int k = first; k <= last; ++k) text += NumberedLine(k);
  return text;
}

std::string NumberedRecords(int first, int last) {
  std::string records;
  for (int k = first; k <= last; ++k) records += NumberedRecord(k);
  return records;
}
