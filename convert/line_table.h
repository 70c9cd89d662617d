// The in-memory table of lines that a conversion fills completely before it writes its target:
// slots 1 to N of 99 bytes each, 1 <= N <= 661 (the table had to fit one block of 64 KiB).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "convert/formats.h"

inline constexpr int64_t kMaxLines = 661;

struct LineTable {
  std::vector<AsciiLine> slots;
};

// A table of count blank slots. Any count below 1 or above 661 raises 9 before anything is
// filled; memory that cannot be had raises 7.
LineTable CreateLineTable(int64_t count);

// Stores text into slot (from 1), cut after 99 bytes or filled with blanks; a slot outside the
// table raises 9.
void StoreLine(LineTable& table, int64_t slot, std::string_view text);

// All 99 bytes of slot (from 1); a slot outside the table raises 9.
const AsciiLine& FetchLine(const LineTable& table, int64_t slot);

void ReleaseLineTable(LineTable& table);
