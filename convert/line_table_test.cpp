/*
 * Checks the table through its public functions: which sizes it accepts, what a slot holds after a
 * store, which slots are refused, and the text it yields as a whole. Slot and Text turn the
 * table's contents into strings for comparison, and RaisedError gives the number of the error that
 * a call raised.
 */
#include "convert/line_table.h"

#include <gtest/gtest.h>

#include "failure/error_messages.h"
#include "tests/raised_error.h"

namespace {

std::string Slot(const LineTable& table, int64_t slot) {
  const AsciiLine line = FetchLine(table, slot);
  return {line.data(), line.size()};
}

// The table's text as a writer gets it, piece by piece.
std::string Text(const LineTable& table) {
  std::string text;
  // Much smaller than a row and no divisor of its 101 bytes (14 x 7 + 3), so pieces copied through
  // it start at shifting places in the rows and can split a CR LF. The loop relies on each piece
  // before the end being non-empty.
  char buffer[7];
  while (text.size() < TableTextSize(table)) text += TableTextPiece(table, text.size(), buffer);
  return text;
}

TEST(LineTableTest, HoldsOneTo661Slots) {
  for (const int64_t count : {int64_t{1}, int64_t{2}, int64_t{661}}) {
    LineTable table = CreateLineTable(count);
    EXPECT_EQ(Slot(table, count), std::string(99, ' ')) << count;  // made blank
    // Every slot keeps its own text: a table that shares or drops slots mixes them up.
    for (int64_t slot = 1; slot <= count; ++slot) StoreLine(table, slot, std::to_string(slot));
    for (int64_t slot = 1; slot <= count; ++slot) {
      const std::string text = std::to_string(slot);
      EXPECT_EQ(Slot(table, slot), text + std::string(99 - text.size(), ' ')) << slot;
    }
    EXPECT_EQ(RaisedError([&] { FetchLine(table, count + 1); }), kSubscriptOutOfRange) << count;
    // Released, it holds no slot at all.
    ReleaseLineTable(table);
    EXPECT_EQ(RaisedError([&] { FetchLine(table, 1); }), kSubscriptOutOfRange) << count;
  }
}

TEST(LineTableTest, RefusesAnyOtherCountAsAWhole) {
  // Only the whole 64-bit value counts: 65536 + 1 or 2^32 + 1 are not 1.
  for (const int64_t count : {int64_t{0}, int64_t{-1}, int64_t{662}, int64_t{65537},
                              (int64_t{1} << 32) + 1, INT64_MIN, INT64_MAX}) {
    // The count is checked before any memory is asked for, so INT64_MAX is never multiplied by the
    // row size.
    EXPECT_EQ(RaisedError([&] { CreateLineTable(count); }), kSubscriptOutOfRange) << count;
  }
}

TEST(LineTableTest, StoresCutOrBlankFilledAndFetchesAll99Bytes) {
  LineTable table = CreateLineTable(3);
  StoreLine(table, 1, "short  ");
  // Characters 100 and 101, y and z, would land on the row's CR LF if they were not cut.
  StoreLine(table, 2, std::string(99, 'x') + "yz");
  // The length is given because the text starts with 00h, where a plain literal would end.
  StoreLine(table, 3, std::string("\0\r\n\x1A", 4));
  EXPECT_EQ(Slot(table, 1), "short" + std::string(94, ' '));
  EXPECT_EQ(Slot(table, 2), std::string(99, 'x'));
  EXPECT_EQ(Slot(table, 3), std::string("\0\r\n\x1A", 4) + std::string(95, ' '));
}

TEST(LineTableTest, ItsTextIsEverySlotWithCrLf) {
  LineTable table = CreateLineTable(2);
  StoreLine(table, 2, "B");
  // Slot 1 was never stored to, so its row shows the blanks and CR LF from creation.
  EXPECT_EQ(Text(table), std::string(99, ' ') + "\r\nB" + std::string(98, ' ') + "\r\n");
}

TEST(LineTableTest, ASlotOutsideTheTableIsOutOfRange) {
  LineTable table = CreateLineTable(2);
  for (const int64_t slot : {int64_t{0}, int64_t{3}, int64_t{-1}}) {
    EXPECT_EQ(RaisedError([&] { StoreLine(table, slot, "x"); }), kSubscriptOutOfRange);
    EXPECT_EQ(RaisedError([&] { FetchLine(table, slot); }), kSubscriptOutOfRange);
  }
}

}  // namespace
