// Texts and records built field by field for the tests of ASCII to Dir.Lst.
#pragma once

#include <string>
#include <string_view>

#include "tests/fatal_report.h"  // FatalMessage, which every such test checks the run's end with

// One 99-byte line of the ASCII file: the three texts filled with blanks to 30, 30 and 35 bytes,
// separated by commas, then a comma and the code digit; CR LF behind it.
std::string AsciiLineOf(std::string_view a, std::string_view b, std::string_view c, char digit);

// The 96-byte record that such a line gives.
std::string ListRecordOf(std::string_view a, std::string_view b, std::string_view c,
                         unsigned char code);

// Line k of a text of numbered lines, and its record.
std::string NumberedLine(int k);
std::string NumberedRecord(int k);
// The text of lines first to last, each ended by CR LF, and their records.
std::string NumberedText(int first, int last);
std::string NumberedRecords(int first, int last);
