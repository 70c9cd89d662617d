// The line reader over any bytes, delivered in pieces of any size.
//
// Input: the file's bytes; its last bytes choose the piece sizes of the two passes. Built with
// LONG_FIRST_LINE (the target line_reader_long), the text begins with a line of about the longest
// length allowed; such inputs run a hundred times slower, hence a target of their own.
// Each input is read as the conversion reads it: a counting pass (ReadTextLine until TextAtEnd),
// then a reading pass of exactly that many lines, with other piece sizes. Checked:
// - the only errors are 62 (exactly when the text is empty), 5 (a line too long) and 14;
// - both passes give the same lines, and the reading pass ends at the end of the text;
// - no line holds 00h or 1Ah, and a CR in a line always comes right after an LF;
// - the lines are exactly those that the reading rules give, read here one byte at a time;
// - the refill hook is asked for bytes only until it has answered 0.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

#include "convert/line_reader.h"
#include "failure/error_messages.h"
#include "fuzz/fuzz_check.h"
#include "tests/raised_error.h"

#ifndef LONG_FIRST_LINE
#define LONG_FIRST_LINE 0
#endif

namespace {

constexpr bool kLongFirstLine = LONG_FIRST_LINE;
constexpr char kCr = '\r';
constexpr char kLf = '\n';

// A text delivered in pieces of at most piece bytes.
struct PieceSource {
  const std::string* text;
  size_t piece;
  size_t offset = 0;
  bool ended = false;
};

TextInput InputOf(PieceSource& source) {
  TextInput input;
  input.refill = [&source](std::span<char> into) -> size_t {
    Require(!source.ended, "no refill after the data has ended");
    Require(!into.empty(), "a refill asks for at least one byte");
    const size_t count = std::min({into.size(), source.piece, source.text->size() - source.offset});
    std::copy_n(source.text->data() + source.offset, count, into.data());
    source.offset += count;
    source.ended = count == 0;
    return count;
  };
  return input;
}

struct PassResult {
  std::vector<std::string> lines;
  int error = 0;
};

PassResult CountingPass(const std::string& text, size_t piece) {
  PieceSource source{&text, piece};
  TextInput input = InputOf(source);
  PassResult result;
  result.error = RaisedError([&] {
    std::string line;
    do {
      ReadTextLine(input, line);
      result.lines.push_back(line);
    } while (!TextAtEnd(input));
  });
  return result;
}

PassResult ReadingPass(const std::string& text, size_t piece, size_t count) {
  PieceSource source{&text, piece};
  TextInput input = InputOf(source);
  PassResult result;
  result.error = RaisedError([&] {
    std::string line;
    for (size_t j = 0; j < count; ++j) {
      ReadTextLine(input, line);
      result.lines.push_back(line);
    }
  });
  if (result.error == 0) Require(TextAtEnd(input), "the reading pass ends at the end of the text");
  return result;
}

std::string Without(const std::string& bytes, char dropped) {
  std::string kept;
  for (const char c : bytes) {
    if (c != dropped) kept += c;
  }
  return kept;
}

// The lines of a text (up to its 1Ah) by the reading rules, one byte at a time: 00h dropped, CR
// ends a line and takes an LF right behind it along, an LF is stored and so is a CR right behind
// a stored LF, the end of the text ends the last line.
std::vector<std::string> LinesByTheRules(const std::string& text) {
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < text.size()) {
    std::string line;
    bool after_stored_lf = false;
    while (i < text.size()) {
      const char c = text[i++];
      if (c == '\0') {
        after_stored_lf = false;
      } else if (c == kCr && !after_stored_lf) {
        if (i < text.size() && text[i] == kLf) ++i;
        break;
      } else {
        line += c;
        after_stored_lf = c == kLf;
      }
    }
    lines.push_back(line);
  }
  return lines;
}

// The longest run of bytes without a CR, 00h bytes not counted.
size_t LongestRunWithoutCr(const std::string& text) {
  size_t longest = 0;
  size_t run = 0;
  for (const char c : text) {
    if (c == kCr) run = 0;
    if (c != kCr && c != '\0') longest = std::max(longest, ++run);
  }
  return longest;
}

void CheckError(int error, const std::string& text) {
  Require(error == kInputPastEndOfFile || error == kIllegalFunctionCall ||
              error == kOutOfStringSpace,
          "the reader fails only with 62, 5 or 14");
  Require((error == kInputPastEndOfFile) == text.empty(), "62 exactly when the text is empty");
  if (error == kIllegalFunctionCall) {
    Require(Without(text, '\0').size() > kLongestLine,
            "5 only when a line could be too long");
  }
}

void CheckLines(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines) {
    Require(line.size() <= kLongestLine, "no line is longer than the longest allowed");
    Require(line.find('\0') == std::string::npos, "no line holds 00h");
    Require(line.find('\x1a') == std::string::npos, "no line holds 1Ah");
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == kCr) Require(i > 0 && line[i - 1] == kLf, "a CR in a line follows an LF");
    }
  }
  Require(lines == LinesByTheRules(text), "the lines are those the reading rules give");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  // Piece sizes of 1 to 300 bytes, or whole chunks.
  const auto piece = [&provider] {
    const size_t value = provider.ConsumeIntegralInRange<size_t>(1, 301);
    return value == 301 ? kTextChunkSize : value;
  };
  const size_t counting_piece = piece();
  const size_t reading_piece = piece();
  const size_t long_start =
      kLongFirstLine ? kLongestLine - 8 + provider.ConsumeIntegralInRange<size_t>(0, 16) : 0;
  std::string file = provider.ConsumeRemainingBytesAsString();
  file.insert(0, long_start, 'x');
  const std::string text = file.substr(0, file.find('\x1a'));

  const PassResult counted = CountingPass(file, counting_piece);
  if (counted.error != 0) {
    CheckError(counted.error, text);
    return 0;
  }
  Require(LongestRunWithoutCr(text) <= kLongestLine, "a line too long is refused with 5");
  CheckLines(counted.lines, text);

  const PassResult read = ReadingPass(file, reading_piece, counted.lines.size());
  Require(read.error == 0, "the reading pass reads as many lines as the counting pass counted");
  Require(read.lines == counted.lines, "both passes give the same lines, whatever the pieces");
  return 0;
}
