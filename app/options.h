// The three options, found among the words of the command line. The entry sets the values they
// give into Program (convert/program_values.h), once, at start.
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

// The words of the command line, set once by the entry.
extern WordList ArgWords;
extern int16_t ArgCount;

// The first word, in slot order, that holds tag; nullptr when none does.
const std::string* OptionScan(std::string_view tag);

// The mode text read as a decimal digit; 0 for the empty text and for anything not a digit.
int16_t ModeValue(std::string_view mode);

// The word from its 4th character to its end (empty when it is shorter).
std::string OptionValue(const std::string& word);
