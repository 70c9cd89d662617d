/*
 * Keeps the slots as rows of 101 bytes in one block of table memory, slot n starting at byte (n -
 * 1) x 101. CreateLineTable and AddLine write whole rows, CR LF included; StoreLine then replaces
 * just the characters. table.count bounds slot access and the size of the text, while memory.size
 * tells how many rows fit before AddLine must grow the block.
 */
#include "convert/line_table.h"

#include <algorithm>

#include "failure/error_messages.h"
#include "failure/program_end.h"

namespace {

constexpr size_t kRowSize = sizeof(TableRow);

// The table's size rule.
bool SizeFits(int64_t count) { return count >= 1 && count <= kMaxLines; }

size_t SlotIndex(const LineTable& table, int64_t slot) {
  if (slot < 1 || slot > table.count) RaiseError(kSubscriptOutOfRange);
  return static_cast<size_t>(slot - 1);
}

// Memory for rows slots, the filled ones kept; memory that cannot be had raises 7.
void MakeRoom(LineTable& table, size_t rows) {
  if (!ResizeTableMemory(table.memory, rows * kRowSize, static_cast<size_t>(table.count) * kRowSize)) {
    RaiseError(kOutOfMemory);
  }
}

void PutRow(LineTable& table, size_t index, const AsciiLine& line) {
  StoreTableBytes(table.memory, index * kRowSize, {line.data(), line.size()});
  StoreTableBytes(table.memory, index * kRowSize + line.size(), kLineEnd);
}

}  // namespace

void CheckTableSize(int64_t count, const FailureContext& source) {
  if (!SizeFits(count)) RaiseError(kSubscriptOutOfRange, source);
}

LineTable CreateLineTable(int64_t count, const FailureContext& source) {
  CheckTableSize(count, source);
  LineTable table;
  MakeRoom(table, static_cast<size_t>(count));
  const AsciiLine blank = FitLine("");
  for (size_t i = 0; i < static_cast<size_t>(count); ++i) PutRow(table, i, blank);
  // Set only now: MakeRoom takes count as the number of rows to keep, and a new table has none.
  table.count = count;
  return table;
}

void AddLine(LineTable& table, const AsciiLine& line) {
  if (!SizeFits(LineCount(table) + 1)) RaiseError(kSubscriptOutOfRange);
  // Grown by doubling, but never beyond what the largest table holds.
  const size_t rows = table.memory.size / kRowSize;
  if (static_cast<size_t>(table.count) == rows) {
    // Starting from no room this asks for 16 rows, then 32, 64 and so on; from 512 it asks for
    // 661, not 1024. The check above has already refused a 662nd line, so a full table of 661
    // never gets here.
    MakeRoom(table, std::min<size_t>(std::max<size_t>(2 * rows, 16), kMaxLines));
  }
  PutRow(table, static_cast<size_t>(table.count), line);
  ++table.count;
}

int64_t LineCount(const LineTable& table) { return table.count; }

void StoreLine(LineTable& table, int64_t slot, std::string_view text) {
  StoreLine(table, slot, FitLine(text));
}

void StoreLine(LineTable& table, int64_t slot, const AsciiLine& line) {
  // Writes 99 bytes, so the CR LF that PutRow placed behind them stays.
  StoreTableBytes(table.memory, SlotIndex(table, slot) * kRowSize, {line.data(), line.size()});
}

AsciiLine FetchLine(const LineTable& table, int64_t slot) {
  AsciiLine line;
  FetchTableBytes(table.memory, SlotIndex(table, slot) * kRowSize, line);
  return line;
}

size_t TableTextSize(const LineTable& table) { return static_cast<size_t>(table.count) * kRowSize; }

std::string_view TableTextPiece(const LineTable& table, size_t at, std::span<char> buffer) {
  return TableBytes(table.memory, at, TableTextSize(table), buffer);
}

void ReleaseLineTable(LineTable& table) {
  ReleaseTableMemory(table.memory);
  // SlotIndex goes by count alone; left as it was, it would still accept slots whose memory is
  // gone.
  table.count = 0;
}
