// The fatal error report read back from what a run showed: its line is
// "<message> in module RECFLIP  at address XXXX:XXXX", the address in hexadecimal digits.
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
