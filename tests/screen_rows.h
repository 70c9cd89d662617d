// The rows of the fixed screens, as the console's cells hold them (code page 437 bytes), for the
// tests of the screens in the model and in a real terminal; and the rows the model holds.
#pragma once

#include <string>
#include <vector>

#include "console/text_console.h"

// Rows 1-4: the banner.
inline std::vector<std::string> BannerRows() {
  return {"", "RECFLIP v1.3", "Copyright (C) the RECFLIP developers", "Released as freeware"};
}

// The banner's three texts one after another, as they reach redirected output.
inline constexpr const char* kBannerStream =
    "RECFLIP v1.3Copyright (C) the RECFLIP developersReleased as freeware";

// All 25 rows of the usage screen.
inline std::vector<std::string> UsageRows() {
  std::vector<std::string> rows = BannerRows();
  rows.resize(25);
  rows[6] = "   Program parameters:";
  rows[8] = "      RECFLIP.EXE -C:1 -D:DIR.LST -A:DIR.ASC";
  rows[10] = "         -C:     1 - Convert Dir.Lst \xC4\x10 Ascii";
  rows[11] = "                 2 - Convert Ascii \xC4\x10 Dir.Lst";
  rows[12] = "         -D:     Name of DIR.LST file";
  rows[13] = "         -A:     Name of Ascii file";
  rows[16] = "   Program ended unsuccessfully";
  return rows;
}

// The rows as a terminal shows them: the arrow's bytes C4h 10h as UTF-8, or as "->".
inline std::vector<std::string> ShownRows(std::vector<std::string> rows, bool utf8 = true) {
  for (std::string& row : rows) {
    for (size_t at; (at = row.find("\xC4\x10")) != std::string::npos;) {
      row.replace(at, 2, utf8 ? "─►" : "->");
    }
  }
  return rows;
}

// The characters of a row (from 1) of the program's console, trailing blanks removed.
inline std::string RowText(int row) {
  std::string text;
  for (const ConsoleCell& cell : Console.cells[row - 1]) text += static_cast<char>(cell.character);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// All 25 rows of the program's console, as RowText gives them.
inline std::vector<std::string> ScreenText() {
  std::vector<std::string> rows;
  for (int row = 1; row <= kScreenRows; ++row) rows.push_back(RowText(row));
  return rows;
}
