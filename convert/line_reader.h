// Reading the ASCII file as lines. The reader works on bytes that a refill hook delivers in
// chunks, so the converter feeds it from the open file and tests from strings.
//
// The text is the file's bytes up to the end of its data or its first 1Ah, whichever comes
// first; a 1Ah and everything behind it are never read. A line is built from the bytes in order:
//   00h        dropped: neither stored nor ending the line
//   CR (0Dh)   ends the line; an LF right behind it is taken as part of the line ending
//   LF (0Ah)   stored; an LF never ends a line, and a CR right behind a stored LF is stored too
//   any other  stored unchanged (tabs, bytes 80h-FFh)
// The end of the text ends the line being read; that last line counts, also when it is empty.
// A line holds at most kLongestLine characters.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string>

#include "failure/program_end.h"
#include "platform/system_memory.h"

inline constexpr size_t kLongestLine = 32766;

// Fills the front of into with the next bytes of the file and returns how many; 0 once its data
// has ended (the hook is then not called again).
using RefillText = std::function<size_t(std::span<char> into)>;

// The reading state of one pass over the text: a chunk of bytes and where the reader stands in it.
struct TextInput {
  RefillText refill;
  std::array<char, kTextChunkSize> chunk;  // not zeroed: only bytes a refill delivered are read
  size_t next = 0;    // the next unread byte of chunk
  size_t filled = 0;  // how many bytes of chunk hold data
  bool data_ended = false;
  // Whether the lines read so far held a CR, and an LF: a text of LF-ended lines, as most
  // Linux text is, holds no CR and is read as one line.
  bool cr_read = false;
  bool lf_read = false;
  bool line_too_long = false;  // set as 5 is raised
  // The file that the text is read from, which 62 and 5 name: the text is at fault.
  FailureContext file = {};
};

// Makes input a new pass over a text, from its first byte, read through refill; the chunk is
// left as it is, since a fresh TextInput would zero and copy all of it.
void StartText(TextInput& input, RefillText refill, FailureContext file);

// True when no byte of the text is left: its data has ended or the next byte is 1Ah. Consumes
// nothing.
bool TextAtEnd(TextInput& input);

// The next line into line, without the CR that ends it; line's memory serves again, so a pass
// that reads every line into one string allocates once. Raises 62 "Input past end of file" when
// no byte of the text is left, 5 "Illegal function call" as soon as the line would grow beyond
// kLongestLine characters (the rest of it is never read), both naming input.file, and 14 "Out of
// string space" when memory for the line runs out.
void ReadTextLine(TextInput& input, std::string& line);

// The next line read and dropped, as ReadTextLine reads it (the same 62 and 5), where only the
// lines' count and what they held are wanted: nothing is stored, so no memory runs out.
void SkipTextLine(TextInput& input);
