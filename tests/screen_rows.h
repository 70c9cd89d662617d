// The rows of the fixed screens, as the console's cells hold them (code page 437 bytes), for the
// tests of the screens in the model and in a real terminal.
#pragma once

#include <string>
#include <vector>

// Rows 1-4: the banner.
inline std::vector<std::string> BannerRows() {
  return {"", "RECFLIP v1.3", "Copyright (C) the RECFLIP developers", "Released as freeware"};
}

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
