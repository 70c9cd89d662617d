// The fatal error report read back from what a run showed: its line is
// "<message> in module RECFLIP  at address XXXX:XXXX", the address in hexadecimal digits; and the
// line on standard error that tells of it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// What FatalMessage gives for output that does not end with a report.
inline constexpr const char* kNoReport = "(no report)";

// The message of a report line; nullopt when line is no report line.
std::optional<std::string> ReportedMessage(std::string_view line);

// The message of the report that ends output ("\r\n" line "\r\n"), as redirected output holds
// it; kNoReport when output does not end with one.
std::string FatalMessage(std::string_view output);

// The message of the line on standard error that tells of a fatal error,
// "recflip: [FILE: ]error N, MESSAGE[: REASON]" and LF; kNoReport when errors is not exactly
// one such line.
std::string ErrorLineMessage(std::string_view errors);

// The line on standard error without the system's own reason behind a fatal error's message:
// each system words that itself, and says it where its own call failed.
std::string WithoutSystemReason(std::string_view errors);
