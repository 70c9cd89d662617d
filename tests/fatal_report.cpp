/*
 * Matches captured output against regular expressions compiled once each; the readers need a whole
 * match, while WithoutSystemReason edits matching lines and passes other text through unchanged.
 */
#include "tests/fatal_report.h"

#include <regex>

std::optional<std::string> ReportedMessage(std::string_view line) {
  static const std::regex report(
      "([^\r\n]+) in module RECFLIP  at address [0-9A-F]{4}:[0-9A-F]{4}");
  std::match_results<std::string_view::const_iterator> match;
  if (!std::regex_match(line.begin(), line.end(), match, report)) return std::nullopt;
  return match[1].str();
}

std::string FatalMessage(std::string_view output) {
  if (!output.ends_with("\r\n")) return kNoReport;
  output.remove_suffix(2);
  // With the final CR LF cut off, this finds the one in front of the last line; a report with no
  // CR LF before it does not count.
  const size_t start = output.rfind("\r\n");
  if (start == std::string_view::npos) return kNoReport;
  return ReportedMessage(output.substr(start + 2)).value_or(kNoReport);
}

std::string ErrorLineMessage(std::string_view errors) {
  static const std::regex line("recflip: (.*: )?error [0-9]+, ([^:\r\n]+)(: [^\r\n]+)?\r?\n");
  std::match_results<std::string_view::const_iterator> match;
  if (!std::regex_match(errors.begin(), errors.end(), match, line)) return kNoReport;
  return match[2].str();
}

std::string WithoutSystemReason(std::string_view errors) {
  static const std::regex reason("(error [0-9]+, [^:\r\n]+): [^\r\n]+(\r?\n)");
  // "error 64, Bad file name: reason" keeps its line end and becomes "error 64, Bad file name".
  return std::regex_replace(std::string(errors), reason, "$1$2");
}
