/*
 * Builds the help and version texts in memory from constant tables of lines. What differs between
 * systems, the arrow, the place of the manual and the line end, comes from the caller, so the
 * tables hold none of it. Writing the result is left to the caller too.
 */
#include "app/help_text.h"

namespace {

// The lines, "@" standing for the arrow.
constexpr std::string_view kHelpLines[] = {
    "Usage: recflip -C:MODE -D:LIST -A:TEXT",
    "Converts a list between a Dir.Lst file (LIST) and an ASCII text file (TEXT).",
    "",
    "  -C:1        Dir.Lst @ Ascii: write every record of LIST as a line of TEXT,",
    "              replacing TEXT",
    "  -C:2        Ascii @ Dir.Lst: append a record for each line of TEXT to LIST",
    "  -D:LIST     the Dir.Lst file",
    "  -A:TEXT     the ASCII file",
    "  --help      show this help and end (also -h, -?, /?)",
    "  --version   show the version and end (also -V)",
    "The options stand in any order and in any case; a name cannot hold a blank.",
    "",
    "Exit status:",
    "  0    the conversion is complete; --help, --version",
    "  1    the source file is not found",
    "  2    the options are at fault",
    "  255  a fatal error, told by its number and message",
    "",
    "Examples:",
    "  recflip -C:1 -D:DIR.LST -A:DIR.ASC    the list as text, to read or edit",
    "  recflip -C:2 -D:DIR.LST -A:NEW.ASC    the lines of NEW.ASC added to the list",
    "",
};

// The version must stay the last word of the first line, with nothing after it.
constexpr std::string_view kVersionLines[] = {
    "recflip 1.3",
    "Copyright (C) 2026 the RECFLIP developers",
    "Released as freeware under the MIT License.",
};

}  // namespace

std::string HelpText(std::string_view arrow, std::string_view manual, std::string_view line_end) {
  std::string text;
  for (const std::string_view line : kHelpLines) {
    for (const char c : line) {
      // Each "@" in the table is replaced, so a help line cannot show one itself. The arrow may be
      // several bytes long, as in UTF-8.
      if (c == '@') {
        text += arrow;
      } else {
        text += c;
      }
    }
    text += line_end;
  }
  // Added outside the loop, so an "@" in manual would stay as it is. The empty last entry of the
  // table puts a blank line before this one.
  text += "The whole manual: ";
  text += manual;
  text += line_end;
  return text;
}

std::string VersionText(std::string_view line_end) {
  std::string text;
  for (const std::string_view line : kVersionLines) {
    text += line;
    text += line_end;
  }
  return text;
}
