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

}  // namespace

bool TextAtEnd(TextInput& input) { return PeekByte(input) == kNoByte; }

std::string ReadTextLine(TextInput& input) {
  if (TextAtEnd(input)) RaiseError(kInputPastEndOfFile);
  std::string line;
  bool after_stored_lf = false;  // a dropped 00h in between breaks the pair
  try {
    for (int byte = PeekByte(input); byte != kNoByte; byte = PeekByte(input)) {
      ++input.next;
      if (byte == kNul) {
        after_stored_lf = false;
        continue;
      }
      if (byte == kCr && !after_stored_lf) {
        if (PeekByte(input) == kLf) ++input.next;
        return line;
      }
      // Checked before the byte is stored, so a line of any length costs no more memory than
      // the longest valid one.
      if (line.size() == kLongestLine) RaiseError(kIllegalFunctionCall);
      line.push_back(static_cast<char>(byte));
      after_stored_lf = byte == kLf;
    }
  } catch (const std::bad_alloc&) {
    RaiseError(kOutOfStringSpace);
  }
  return line;
}
