// Independent models of the program's rules, for the tests and fuzz targets to check the program
// against. Each is written from the rule as the program's documentation states it, byte at a
// time and without the program's shortcuts; none calls the program's code. The tests that hold
// the documented worked examples check each model against them too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace model {

// --- The console ---

// The attribute byte of SetColours(fg, bg), fg 0-31 and bg 0-15: foreground fg modulo 16 in
// bits 0-3, background bg modulo 8 in bits 4-6, blink (bit 7) for fg 16 and up.
uint8_t Attribute(int fg, int bg);

// The fit rule: whether a text of length bytes written from column (1 to 81; 81 is the
// deferred-wrap state) first goes to the next line. It does when its last byte would fall
// beyond column 80, unless it starts in column 1.
bool StartsOnNextRow(size_t length, int64_t column);

// The column of a centred text of length bytes: 41 - length / 2, an exact half rounded to the
// even neighbour. May be 0 or less for texts over 80 bytes.
int64_t CentredColumn(size_t length);

// What WriteText sends to redirected standard output for text when the output's column count
// stands at column, and the count afterwards.
struct Redirected {
  std::string bytes;
  int64_t column;
};
// Each 0Ah or 0Dh goes out as CR LF, every other byte as it is, with one CR LF in front when the
// fit rule breaks the line. The count goes back to 1 at a line end (0Ah, 0Dh, 0Bh, 0Ch), on to the
// next tab stop (1 more than a multiple of 8) at a tab, and one on for each other byte.
Redirected RedirectedOutput(std::string_view text, int64_t column);

// --- Reading the ASCII file ---

inline constexpr size_t kLongestLine = 32766;  // a line must be shorter than 32,767 characters

// The lines of a file as the conversion reads them, up to the first failure.
struct TextLines {
  std::vector<std::string> lines;  // every line read before a failure, or all of them
  int error = 0;                   // 0; 62 for a text without a byte; 5 for a line too long
};
// The text is the file up to its first 1Ah. Byte by byte: 00h is dropped; a CR ends the line
// and an LF right behind it is taken along, unless the CR comes right behind an LF stored in the
// line, when it is stored; an LF is stored; everything else is stored. The end of the text ends
// the last line, which counts even when empty.
TextLines Lines(std::string_view file);

// --- The list file ---

// The records that a list file of size bytes counts as holding: size / 96 rounded to the
// nearest whole number, an exact half to the even neighbour. Exact for sizes below 2^40.
int64_t ExistingRecords(int64_t size);

}  // namespace model
