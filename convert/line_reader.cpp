#include "convert/line_reader.h"

#include <bit>
#include <cstring>
#include <new>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// A line that outgrows a short one gets the room of the longest at once: growing by doubling
// holds the old room and the new one together, 48 KiB on the way to 32 KiB, which DOS's 64 KiB
// data segment does not have beside the program.
constexpr size_t kShortLine = 256;
void MakeRoom(std::string& line, size_t more) {
  if (line.size() + more > line.capacity() && line.size() + more > kShortLine) {
    line.reserve(kLongestLine);
  }
}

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

using Block = unsigned char __attribute__((vector_size(16)));

// Bit i set when byte i of flags is FFh, bit 0 for the byte first in memory.
unsigned FlagBits(Block flags) {
#if defined(__SSE2__)
  return static_cast<unsigned>(_mm_movemask_epi8(reinterpret_cast<__m128i>(flags)));
#else
  unsigned bits = 0;
  for (size_t i = 0; i < sizeof flags; ++i) bits |= (flags[i] & 1u) << i;
  return bits;
#endif
}

// The first byte below 1Bh from at on, or end: every byte with a rule is below 1Bh. Sixteen
// bytes are tested at once while they last, the rest one by one; without the blocks, scanning
// the text byte by byte would take -C:2 past its time target.
const char* FirstLowByte(const char* at, const char* end) {
  for (; end - at >= static_cast<ptrdiff_t>(sizeof(Block)); at += sizeof(Block)) {
    Block block;
    std::memcpy(&block, at, sizeof block);
    const auto low = block <= static_cast<unsigned char>(kEndOfText);  // FFh in each low byte
    if (const unsigned bits = FlagBits(reinterpret_cast<Block>(low)); bits != 0) {
      return at + std::countr_zero(bits);
    }
  }
  while (at < end && static_cast<unsigned char>(*at) > kEndOfText) ++at;
  return at;
}

bool HasRule(int byte) { return byte == kNul || byte == kLf || byte == kCr || byte == kEndOfText; }

// The first byte from at on that has a rule (00h, LF, CR or 1Ah), or end.
const char* FirstRuleByte(const char* at, const char* end) {
  for (;;) {
    at = FirstLowByte(at, end);
    if (at == end || HasRule(static_cast<unsigned char>(*at))) return at;
    ++at;  // a low byte without a rule, a tab say, is plain
  }
}

[[noreturn]] void LineTooLong(TextInput& input) {
  input.line_too_long = true;
  RaiseError(kIllegalFunctionCall, input.file);
}

}  // namespace

void StartText(TextInput& input, RefillText refill, FailureContext file) {
  input.refill = std::move(refill);
  input.next = 0;
  input.filled = 0;
  input.data_ended = false;
  input.cr_read = false;
  input.lf_read = false;
  input.line_too_long = false;
  input.file = std::move(file);
}

bool TextAtEnd(TextInput& input) { return PeekByte(input) == kNoByte; }

namespace {

// One line by the rules, stored into *line, or only measured where line is null (the counting
// pass, which needs the rules and the length limit but not the bytes).
void TakeTextLine(TextInput& input, std::string* line) {
  if (TextAtEnd(input)) RaiseError(kInputPastEndOfFile, input.file);
  if (line != nullptr) line->clear();
  size_t length = 0;
  bool after_stored_lf = false;  // a dropped 00h in between breaks the pair
  while (PeekByte(input) != kNoByte) {
    const char* const begin = &input.chunk[input.next];
    const char* const end = input.chunk.data() + input.filled;
    const char* const rule = FirstRuleByte(begin, end);
    // The plain bytes in front of it are stored in one piece.
    if (rule != begin) {
      const auto run = static_cast<size_t>(rule - begin);
      if (run > kLongestLine - length) LineTooLong(input);
      if (line != nullptr) {
        MakeRoom(*line, run);
        line->append(begin, run);
      }
      length += run;
      input.next += run;
      after_stored_lf = false;
      if (rule == end) continue;
    }
    const int byte = static_cast<unsigned char>(*rule);
    if (byte == kEndOfText) return;
    ++input.next;
    input.cr_read = input.cr_read || byte == kCr;
    input.lf_read = input.lf_read || byte == kLf;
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
    if (length == kLongestLine) LineTooLong(input);
    if (line != nullptr) {
      MakeRoom(*line, 1);
      line->push_back(static_cast<char>(byte));
    }
    ++length;
    after_stored_lf = byte == kLf;
  }
}

}  // namespace

void ReadTextLine(TextInput& input, std::string& line) {
  OnMemoryShortage(kOutOfStringSpace, [&] { TakeTextLine(input, &line); });
}

void SkipTextLine(TextInput& input) { TakeTextLine(input, nullptr); }
