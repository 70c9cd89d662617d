#include "convert/line_table.h"

#include <algorithm>
#include <new>

#include "failure/error_messages.h"
#include "failure/program_end.h"

namespace {

size_t SlotIndex(const LineTable& table, int64_t slot) {
  if (slot < 1 || slot > static_cast<int64_t>(table.slots.size())) {
    RaiseError(kSubscriptOutOfRange);
  }
  return static_cast<size_t>(slot - 1);
}

TableRow RowOf(const AsciiLine& line) {
  TableRow row{.line = line, .end = {}};
  std::copy(kLineEnd.begin(), kLineEnd.end(), row.end.begin());
  return row;
}

}  // namespace

void CheckTableSize(int64_t count) {
  if (count < 1 || count > kMaxLines) RaiseError(kSubscriptOutOfRange);
}

LineTable CreateLineTable(int64_t count) {
  CheckTableSize(count);
  LineTable table;
  OnMemoryShortage(kOutOfMemory, [&] {
    table.slots.assign(static_cast<size_t>(count), RowOf(FitLine("")));
  });
  return table;
}

void AddLine(LineTable& table, const AsciiLine& line) {
  CheckTableSize(LineCount(table) + 1);
  OnMemoryShortage(kOutOfMemory, [&] {
    // Grown by doubling, but never beyond what the largest table holds.
    std::vector<TableRow>& slots = table.slots;
    if (slots.size() == slots.capacity()) {
      slots.reserve(std::min<size_t>(std::max<size_t>(2 * slots.capacity(), 16), kMaxLines));
    }
    slots.push_back(RowOf(line));
  });
}

int64_t LineCount(const LineTable& table) { return static_cast<int64_t>(table.slots.size()); }

void StoreLine(LineTable& table, int64_t slot, std::string_view text) {
  table.slots[SlotIndex(table, slot)].line = FitLine(text);
}

void StoreLine(LineTable& table, int64_t slot, const AsciiLine& line) {
  table.slots[SlotIndex(table, slot)].line = line;
}

const AsciiLine& FetchLine(const LineTable& table, int64_t slot) {
  return table.slots[SlotIndex(table, slot)].line;
}

std::string_view TableText(const LineTable& table) {
  return {reinterpret_cast<const char*>(table.slots.data()), table.slots.size() * sizeof(TableRow)};
}

void ReleaseLineTable(LineTable& table) {
  table.slots.clear();
  table.slots.shrink_to_fit();
}
