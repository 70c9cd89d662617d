// The in-memory table of lines that a conversion fills completely before it writes its target:
// slots 1 to N of 99 bytes each, 1 <= N <= 661.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "convert/formats.h"
#include "failure/program_end.h"
#include "platform/table_memory.h"

inline constexpr int64_t kMaxLines = 661;

// A slot as the ASCII file holds it: its 99 bytes and CR LF, so that the table's memory is the
// whole text of the file, written from where it lies (platform/table_memory.h).
struct TableRow {
  AsciiLine line;
  std::array<char, kLineEnd.size()> end;
};
static_assert(sizeof(TableRow) == kLineSize + kLineEnd.size());

// Owns its memory, which goes with it.
struct LineTable {
  TableMemory memory;  // room for memory.size / sizeof(TableRow) slots
  int64_t count = 0;

  LineTable() = default;
  LineTable(LineTable&& other) noexcept : memory(other.memory), count(other.count) {
    other.memory = {};
    other.count = 0;
  }
  LineTable& operator=(LineTable&& other) noexcept {
    if (this != &other) {
      ReleaseTableMemory(memory);
      memory = other.memory;
      count = other.count;
      other.memory = {};
      other.count = 0;
    }
    return *this;
  }
  ~LineTable() { ReleaseTableMemory(memory); }
};

// Raises 9 unless 1 <= count <= 661: the table's size rule, for a table made at its size and for
// one grown by AddLine alike. The 9 names source, the file whose records or lines were counted:
// it is what is at fault.
void CheckTableSize(int64_t count, const FailureContext& source = {});

// A table of count blank slots. Any count below 1 or above 661 raises 9 (CheckTableSize, naming
// source) before anything is filled; memory that cannot be had raises 7.
LineTable CreateLineTable(int64_t count, const FailureContext& source = {});

// Adds line as a new last slot, for a text read once, whose count is known only at its end
// (a table starts empty: LineTable{}). Beyond 661 slots raises 9, naming no file (its callers
// count on, and check the count with CheckTableSize); memory that cannot be had 7.
void AddLine(LineTable& table, const AsciiLine& line);

// How many slots the table has.
int64_t LineCount(const LineTable& table);

// Stores text into slot (from 1), cut after 99 bytes or filled with blanks; a slot outside the
// table raises 9.
void StoreLine(LineTable& table, int64_t slot, std::string_view text);
void StoreLine(LineTable& table, int64_t slot, const AsciiLine& line);

// All 99 bytes of slot (from 1); a slot outside the table raises 9.
AsciiLine FetchLine(const LineTable& table, int64_t slot);

// Every slot, each followed by CR LF: the text of the ASCII file, TableTextSize bytes. A piece
// of it from at on: in place where the table's memory allows, else copied into buffer (at most
// its size, never none before the end).
size_t TableTextSize(const LineTable& table);
std::string_view TableTextPiece(const LineTable& table, size_t at, std::span<char> buffer);

void ReleaseLineTable(LineTable& table);
