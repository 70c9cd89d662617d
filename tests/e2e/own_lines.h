// The program's own lines as a user reads them: the help and version texts, and the lines on
// standard error, with the line ends of the program under test (CR LF for the Windows and DOS
// programs).
#pragma once

#include <string>
#include <string_view>

#include "tests/e2e/run_program.h"

// text with each LF as the program under test ends its lines.
inline std::string WithLineEnds(std::string_view text) {
  std::string ended;
  for (const char c : text) {
    if (c == '\n' && (UnderWine() || UnderDos())) ended += '\r';
    ended += c;
  }
  return ended;
}

// The line of a usage error, LF-ended.
inline std::string UsageLine(std::string_view fault) {
  return "recflip: " + std::string(fault) + "; try 'recflip --help'\n";
}

// The line of the not-found screen for name as the line shows it.
inline std::string NotFoundLine(std::string_view name) {
  return WithLineEnds("recflip: " + std::string(name) + ": not found\n");
}

// What a name typed with a quote is told.
inline std::string BlankAdvice() {
  return UnderWine() ? "a name cannot hold a blank or a quote; reach such a file from its "
                       "folder, or by its short 8.3 name"
                     : "a name cannot hold a blank or a quote";
}

// The help text, LF-ended, with the arrow and the manual's place given.
inline std::string HelpTextFor(std::string_view arrow, std::string_view manual) {
  const std::string a(arrow);
  return "Usage: recflip -C:MODE -D:LIST -A:TEXT\n"
         "Converts a list between a Dir.Lst file (LIST) and an ASCII text file (TEXT).\n"
         "\n"
         "  -C:1        Dir.Lst " + a + " Ascii: write every record of LIST as a line of TEXT,\n"
         "              replacing TEXT\n"
         "  -C:2        Ascii " + a + " Dir.Lst: append a record for each line of TEXT to LIST\n"
         "  -D:LIST     the Dir.Lst file\n"
         "  -A:TEXT     the ASCII file\n"
         "  --help      show this help and end (also -h, -?, /?)\n"
         "  --version   show the version and end (also -V)\n"
         "The options stand in any order and in any case; a name cannot hold a blank.\n"
         "\n"
         "Exit status:\n"
         "  0    the conversion is complete; --help, --version\n"
         "  1    the source file is not found\n"
         "  2    the options are at fault\n"
         "  255  a fatal error, told by its number and message\n"
         "\n"
         "Examples:\n"
         "  recflip -C:1 -D:DIR.LST -A:DIR.ASC    the list as text, to read or edit\n"
         "  recflip -C:2 -D:DIR.LST -A:NEW.ASC    the lines of NEW.ASC added to the list\n"
         "\n"
         "The whole manual: " + std::string(manual) + "\n";
}

inline constexpr const char* kVersionText =
    "recflip 1.3\n"
    "Copyright (C) 2026 the RECFLIP developers\n"
    "Released as freeware under the MIT License.\n";
