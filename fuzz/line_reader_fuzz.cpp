// The line reader over any bytes, delivered in pieces of any size.
//
// Input: the file's bytes; its last bytes choose the piece sizes of the two passes. Built with
// LONG_FIRST_LINE (the target line_reader_long), the text begins with a line of about the longest
// length allowed; such inputs run much slower, hence a target of their own.
// Each input is read as the conversion reads it: a counting pass (ReadTextLine until TextAtEnd),
// then a reading pass of exactly that many lines, with other piece sizes. Checked:
// - the reader fails exactly as the reading rules say (62 for an empty text, 5 for a line too
//   long), or with 14 when memory runs out;
// - the lines are exactly those that the reading rules give (tests/rule_models.h);
// - the reading pass gives the same lines, and ends at the end of the text;
// - no line holds 00h or 1Ah, and a CR in a line always comes right after an LF;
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
#include "tests/rule_models.h"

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

// Lines read until the text ends, as the conversion's first pass reads them to count them.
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

// Exactly count lines, as the conversion's second pass reads them.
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

void CheckLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    Require(line.size() <= kLongestLine, "no line is longer than the longest allowed");
    Require(line.find('\0') == std::string::npos, "no line holds 00h");
    Require(line.find('\x1a') == std::string::npos, "no line holds 1Ah");
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == kCr) Require(i > 0 && line[i - 1] == kLf, "a CR in a line follows an LF");
    }
  }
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

  const model::TextLines expected = model::Lines(file);
  const PassResult counted = CountingPass(file, counting_piece);
  if (counted.error == kOutOfStringSpace) return 0;
  Require(counted.error == expected.error, "the reader fails exactly as the reading rules say");
  CheckLines(counted.lines);
  Require(counted.lines == expected.lines, "the lines are those the reading rules give");
  if (counted.error != 0) return 0;

  const PassResult read = ReadingPass(file, reading_piece, counted.lines.size());
  Require(read.error == 0, "the reading pass reads as many lines as the counting pass counted");
  Require(read.lines == counted.lines, "both passes give the same lines, whatever the pieces");
  return 0;
}
