// The command line as at most three words.
//
// The command text is the program's arguments joined by single blanks, cut at the first CR or
// NUL, with the blanks at its start dropped and a-z made capitals; nothing else changes. A word
// is a maximal run of bytes that are neither blank nor tab: there is no quoting.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kArgCapacity = 3;

// ArgWords: word slots 1 to 3 (index 0 to 2), each empty until a word is stored in it.
using WordList = std::array<std::string, kArgCapacity>;

// The raw command tail, as handed over at start (set once by the entry).
extern std::string CommandTail;

// CommandTail joined from argv[1] onwards with single blanks.
std::string JoinArguments(int argc, const char* const* argv);

// The command text made from CommandTail: cut at CR or NUL, leading blanks dropped, upper-cased.
std::string CommandText();

// Fills the empty slots of words with the words of the command text, in order; count receives
// how many were stored. The scan ends at the first byte of a word for which no slot is left.
void SplitCommandLine(WordList& words, int16_t& count);
