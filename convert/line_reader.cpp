#include "convert/line_reader.h"

#include <new>

#include "failure/error_messages.h"
#include "failure/program_end.h"

namespace {

constexpr int kNul = 0x00;
constexpr int kLf = 0x0A;
constexpr int kCr = 0x0D;
constexpr int kEndOfText = 0x1A;
constexpr int kNoByte = -1;

// The next byte of the text without consuming it, refilling the chunk when it is used up;
// kNoByte when the text has ended.
int PeekByte(TextInput& input) {
  if (input.next == input.filled && !input.data_ended) {
    input.next = 0;
    input.filled = input.refill(input.chunk);
    input.data_ended = input.filled == 0;
  }
  if (input.next == input.filled) return kNoByte;
  const int byte = static_cast<unsigned char>(input.chunk[input.next]);
  return byte == kEndOfText ? kNoByte : byte;
}

bool HasRule(int byte) { return byte == kNul || byte == kLf || byte == kCr || byte == kEndOfText; }

// The first byte from at on that has a rule (00h, LF, CR or 1Ah), or end.
const char* FirstRuleByte(const char* at, const char* end) {
  while (at < end && !HasRule(static_cast<unsigned char>(*at))) ++at;
  return at;
}

}  // namespace

bool TextAtEnd(TextInput& input) { return PeekByte(input) == kNoByte; }

void ReadTextLine(TextInput& input, std::string& line) {
  if (TextAtEnd(input)) RaiseError(kInputPastEndOfFile);
  line.clear();
  bool after_stored_lf = false;  // a dropped 00h in between breaks the pair
  try {
    while (PeekByte(input) != kNoByte) {
      const char* const begin = &input.chunk[input.next];
      const char* const end = input.chunk.data() + input.filled;
      const char* const rule = FirstRuleByte(begin, end);
      // The plain bytes in front of it are stored in one piece.
      if (rule != begin) {
        const auto run = static_cast<size_t>(rule - begin);
        if (run > kLongestLine - line.size()) RaiseError(kIllegalFunctionCall);
        line.append(begin, run);
        input.next += run;
        after_stored_lf = false;
        if (rule == end) continue;
      }
      const int byte = static_cast<unsigned char>(*rule);
      if (byte == kEndOfText) return;
      ++input.next;
      if (byte == kNul) {
        after_stored_lf = false;
        continue;
      }
      if (byte == kCr && !after_stored_lf) {
        if (PeekByte(input) == kLf) ++input.next;
        return;
      }
      // Checked before a byte is stored (here and for a run), so a line of any length costs no
      // more memory than the longest valid one.
      if (line.size() == kLongestLine) RaiseError(kIllegalFunctionCall);
      line.push_back(static_cast<char>(byte));
      after_stored_lf = byte == kLf;
    }
  } catch (const std::bad_alloc&) {
    RaiseError(kOutOfStringSpace);
  }
}
