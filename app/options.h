// The three options and the program-wide values they set. Each value is set once, at start, and
// only read afterwards.
//
//   -C:n     ConversionMode: 1 = Dir.Lst to ASCII, 2 = ASCII to Dir.Lst
//   -D:name  ListFile, the Dir.Lst file
//   -A:name  AsciiFile, the ASCII file
//
// A word is taken for a tag when its upper-cased text holds the tag anywhere; the value always
// begins at the word's 4th character, wherever the tag stood.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/command_line.h"

extern WordList ArgWords;
extern int16_t ArgCount;
extern std::string ConversionMode;  // empty or one character
extern std::string ListFile;
extern std::string AsciiFile;

// The first word, in slot order, that holds tag; nullptr when none does.
const std::string* OptionScan(std::string_view tag);

// The mode text read as a decimal digit; 0 for the empty text and for anything not a digit.
int16_t ModeValue(std::string_view mode);

// The word from its 4th character to its end (empty when it is shorter).
std::string OptionValue(const std::string& word);
