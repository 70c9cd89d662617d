// The table of error numbers and their messages, and the fatal error report built from them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The error numbers that have a message of their own (ErrorMessage); a few are never raised.
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kOutOfStringSpace = 14;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEndOfFile = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMediaError = 72;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;

// Internal failures have no number a user sees; they sit above the byte range so that no
// ordinary number can collide with them.
inline constexpr int kStringSpaceCorrupt = 1001;
inline constexpr int kOutOfStackSpace = 1002;
inline constexpr int kFarHeapCorrupt = 1003;

// The message of an error number; "Unprintable error" for a number without one.
std::string_view ErrorMessage(int number);

// The line on standard error that tells scripts and logs of a fatal error, ended by LF:
// "recflip: ", the file's name and ": " where the failure acted on a file, "error N, " for a
// number a user sees, the message, then ": " and the system's reason where a system call failed.
std::string FatalErrorLine(int number, std::string_view file, std::string_view reason);

// The bytes of the fatal error report: CR LF, the message, " in module RECFLIP  at address "
// and the location as XXXX:XXXX (left out for "Far heap corrupt"), CR LF.
std::string FatalReport(int number, uint16_t unit, uint16_t position);
