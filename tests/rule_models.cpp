#include "tests/rule_models.h"

#include <cmath>

namespace model {

uint8_t Attribute(int fg, int bg) {
  int attribute = fg % 16 + (bg % 8) * 16;
  if (fg >= 16) attribute += 128;
  return static_cast<uint8_t>(attribute);
}

bool StartsOnNextRow(size_t length, int64_t column) {
  const int64_t last = column + static_cast<int64_t>(length) - 1;
  return column != 1 && last > 80;
}

int64_t CentredColumn(size_t length) {
  // In halves: 82 - length is twice the exact column.
  const int64_t halves = 82 - static_cast<int64_t>(length);
  if (halves % 2 == 0) return halves / 2;
  const int64_t below = (halves - 1) / 2;  // exact: halves - 1 is even
  return below % 2 == 0 ? below : below + 1;
}

Redirected RedirectedOutput(std::string_view text, int64_t column) {
  Redirected out{"", column};
  if (StartsOnNextRow(text.size(), column)) {
    out.bytes = "\r\n";
    out.column = 1;
  }
  for (const char c : text) {
    if (c == '\n' || c == '\r') {
      out.bytes += "\r\n";
    } else {
      out.bytes += c;
    }
    if (c == '\n' || c == '\r' || c == '\v' || c == '\f') {
      out.column = 1;
    } else if (c == '\t') {
      out.column += 8 - (out.column - 1) % 8;
    } else {
      out.column += 1;
    }
  }
  return out;
}

TextLines Lines(std::string_view file) {
  const std::string_view text = file.substr(0, file.find('\x1A'));
  TextLines result;
  if (text.empty()) {
    result.error = 62;
    return result;
  }
  std::string line;
  bool line_open = true;
  for (size_t at = 0; at < text.size(); ++at) {
    const char byte = text[at];
    if (!line_open) {
      line.clear();
      line_open = true;
    }
    // A CR is stored only straight behind an LF that the line holds as its last byte, with no
    // dropped 00h in between: the byte before it in the text is that LF.
    const bool behind_stored_lf = !line.empty() && line.back() == '\n' && at > 0 &&
                                  text[at - 1] == '\n';
    if (byte == '\0') continue;
    if (byte == '\r' && !behind_stored_lf) {
      result.lines.push_back(line);
      line_open = false;
      if (at + 1 < text.size() && text[at + 1] == '\n') ++at;
      continue;
    }
    line += byte;
    if (line.size() > kLongestLine) {
      result.error = 5;
      return result;
    }
  }
  if (line_open) result.lines.push_back(line);
  return result;
}

int64_t ExistingRecords(int64_t size) {
  return static_cast<int64_t>(std::nearbyint(static_cast<double>(size) / 96.0));
}

}  // namespace model
