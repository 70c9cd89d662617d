/*
 * Turns error numbers into text: a search of a constant table gives the message, and two builders
 * put it into the line for standard error and the CR LF framed report. Both go through
 * ErrorMessage, so a number without an entry still yields a complete text.
 */
#include "failure/error_messages.h"

#include <array>
#include <utility>

namespace {

struct ErrorEntry {
  int number;
  std::string_view message;
};

// The size must equal the number of entries: a larger one would add zero-filled entries, and
// number 0 would then find an empty message instead of "Unprintable error".
constexpr std::array<ErrorEntry, 22> kErrorMessages{{
    {kIllegalFunctionCall, "Illegal function call"},
    {kOutOfMemory, "Out of memory"},
    {kSubscriptOutOfRange, "Subscript out of range"},
    {kOutOfStringSpace, "Out of string space"},
    {kDeviceTimeout, "Device timeout"},
    {kDeviceFault, "Device fault"},
    {kOutOfPaper, "Out of paper"},
    {kFileNotFound, "File not found"},
    {kDeviceIoError, "Device I/O error"},
    {kDiskFull, "Disk full"},
    {kInputPastEndOfFile, "Input past end of file"},
    {kBadFileName, "Bad file name"},
    {kTooManyFiles, "Too many files"},
    {kDeviceUnavailable, "Device unavailable"},
    {kPermissionDenied, "Permission denied"},
    {kDiskNotReady, "Disk not ready"},
    {kDiskMediaError, "Disk-media error"},
    {kPathFileAccessError, "Path/File access error"},
    {kPathNotFound, "Path not found"},
    {kStringSpaceCorrupt, "String space corrupt"},
    {kOutOfStackSpace, "Out of stack space"},
    {kFarHeapCorrupt, "Far heap corrupt"},
}};

constexpr std::string_view kModuleName = "RECFLIP ";  // the program's name padded to 8

// Takes the highest four bits first and keeps leading zeros: 0x00FF gives "00FF".
void AppendHex4(std::string& out, uint16_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

}  // namespace

// The view points to string literals, so it stays valid after the call.
std::string_view ErrorMessage(int number) {
  for (const ErrorEntry& entry : kErrorMessages) {
    if (entry.number == number) return entry.message;
  }
  return "Unprintable error";
}

std::string FatalErrorLine(int number, std::string_view file, std::string_view reason) {
  std::string line = "recflip: ";
  if (!file.empty()) {
    line += file;
    line += ": ";
  }
  // kStringSpaceCorrupt (1001) is the lowest internal number, so 200 still prints "error 200, "
  // while 1002 shows its message alone.
  if (number < kStringSpaceCorrupt) {
    line += "error ";
    line += std::to_string(number);
    line += ", ";
  }
  line += ErrorMessage(number);
  if (!reason.empty()) {
    line += ": ";
    line += reason;
  }
  line += '\n';
  return line;
}

std::string FatalReport(int number, uint16_t unit, uint16_t position) {
  std::string report = "\r\n";
  report += ErrorMessage(number);
  if (number != kFarHeapCorrupt) {
    report += " in ";
    report += "module ";
    report += kModuleName;
    report += " at address ";
    AppendHex4(report, unit);
    report += ':';
    AppendHex4(report, position);
  }
  report += "\r\n";
  return report;
}
