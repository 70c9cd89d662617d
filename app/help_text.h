// The plain texts that --help and --version write on standard output: lines for a reader, a
// pager or a script, with no screen drawn. Each line ends with line_end.
#pragma once

#include <string>
#include <string_view>

// The synopsis, the options, the exit statuses, an example each way and where the manual is
// (manual, such as "man recflip"); arrow stands between the two forms of a conversion.
std::string HelpText(std::string_view arrow, std::string_view manual, std::string_view line_end);

// "recflip 1.3" (the version after the last blank, where version scrapers look), the notice
// and the licence.
std::string VersionText(std::string_view line_end);
