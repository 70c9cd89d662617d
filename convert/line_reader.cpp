#include "convert/line_reader.h"

#include <bit>
#include <cstdint>
#include <cstring>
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

// How many bytes from the next one on, within the chunk, are stored as they are: every byte
// but 00h, LF, CR and 1Ah.
size_t PlainRun(const TextInput& input) {
  size_t end = input.next;
  // Eight bytes at a time, which makes a 661-line run 3 % faster: while none is below 1Bh (no
  // byte with a rule is), by the classic test for "a byte below n" in a word (exact up to 128).
  constexpr uint64_t kEachByte = 0x0101010101010101;
  constexpr uint64_t kHighBits = 0x8080808080808080;
  for (uint64_t word; end + sizeof word <= input.filled; end += sizeof word) {
    std::memcpy(&word, &input.chunk[end], sizeof word);
    const uint64_t below = (word - kEachByte * (kEndOfText + 1)) & ~word & kHighBits;
    if (below != 0) {
      // Its lowest flag is exact (a borrow only flags bytes above a flagged one): the bytes in
      // front of that one are plain, and the loop below starts there.
      if constexpr (std::endian::native == std::endian::little) end += std::countr_zero(below) / 8;
      break;
    }
  }
  while (end < input.filled) {
    const auto byte = static_cast<unsigned char>(input.chunk[end]);
    if (byte == kNul || byte == kLf || byte == kCr || byte == kEndOfText) break;
    ++end;
  }
  return end - input.next;
}

}  // namespace

bool TextAtEnd(TextInput& input) { return PeekByte(input) == kNoByte; }

void ReadTextLine(TextInput& input, std::string& line) {
  if (TextAtEnd(input)) RaiseError(kInputPastEndOfFile);
  line.clear();
  bool after_stored_lf = false;  // a dropped 00h in between breaks the pair
  try {
    for (int byte = PeekByte(input); byte != kNoByte; byte = PeekByte(input)) {
      // A run of plain bytes is stored in one piece.
      if (const size_t run = PlainRun(input); run > 0) {
        if (run > kLongestLine - line.size()) RaiseError(kIllegalFunctionCall);
        line.append(&input.chunk[input.next], run);
        input.next += run;
        after_stored_lf = false;
        continue;
      }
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
