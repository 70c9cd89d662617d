// The two forms of a list and the mapping between them. Bytes are taken as they are: no code
// page conversion, no case change, no terminator; a blank is 20h and nothing else.
//
// Dir.Lst file: ListRecords back to back from offset 0, no header and no trailer. Record k
// (from 1) is the bytes (k - 1) x 96 to k x 96 - 1.
//
//   offset  bytes  field
//        0     30  TextA     text, left-aligned and blank-filled when this program writes it
//       30     30  TextB     as TextA
//       60     35  TextC     as TextA
//       95      1  CodeByte  unsigned, 0 to 255
//
// ASCII file: one AsciiLine per record, each followed by CR LF, nothing else (no 1Ah at the
// end); columns are found by position only, nothing is quoted.
//
//   column  bytes
//     1-30     30  TextA, all its bytes
//       31      1  ","
//    32-61     30  TextB
//       62      1  ","
//    63-97     35  TextC
//       98      1  ","
//       99      1  the first digit of CodeByte in decimal ("1" for 10 to 19, "2" for 255)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr size_t kRecordSize = 96;
inline constexpr size_t kTextAOffset = 0;
inline constexpr size_t kTextAWidth = 30;
inline constexpr size_t kTextBOffset = 30;
inline constexpr size_t kTextBWidth = 30;
inline constexpr size_t kTextCOffset = 60;
inline constexpr size_t kTextCWidth = 35;
inline constexpr size_t kCodeByteOffset = 95;

inline constexpr size_t kLineSize = 99;
// Where each field stands in a line, counted from 0.
inline constexpr size_t kLineTextAColumn = 0;
inline constexpr size_t kLineTextBColumn = 31;
inline constexpr size_t kLineTextCColumn = 62;
inline constexpr size_t kLineCodeColumn = 98;
inline constexpr std::string_view kLineEnd = "\r\n";

inline constexpr char kBlank = ' ';

struct ListRecord {
  std::array<char, kTextAWidth> TextA;
  std::array<char, kTextBWidth> TextB;
  std::array<char, kTextCWidth> TextC;
  uint8_t CodeByte;
};

using RecordBytes = std::array<char, kRecordSize>;
using AsciiLine = std::array<char, kLineSize>;

RecordBytes EncodeRecord(const ListRecord& record);
ListRecord DecodeRecord(const RecordBytes& bytes);

// How many records a Dir.Lst file of size bytes holds: size / 96 rounded to the nearest whole
// number, an exact half to the even one. A fragment of more than 48 bytes counts as a record.
int64_t ExistingRecords(int64_t size);

// text cut after its 99th byte, or filled with blanks to 99 bytes.
AsciiLine FitLine(std::string_view text);

// TextA "," TextB "," TextC "," and the decimal CodeByte, cut to the line.
AsciiLine RecordToLine(const ListRecord& record);

// A line as read (fitted to 99 bytes first): each text from its columns with trailing and then
// leading blanks removed, left-aligned and blank-filled; CodeByte the digit in column 99, or 0
// when it holds anything else. Columns 31, 62 and 98 are not looked at.
ListRecord LineToRecord(std::string_view line);
ListRecord LineToRecord(const AsciiLine& line);

// The decimal text of value: "-" before the digits of a negative value, no blank, no leading
// zero.
std::string NumberText(int16_t value);
