/*
 * Keeps the table in a block allocated by DOS and turns each byte position into a segment and a
 * small offset for far copies. A resize holds the old and new blocks together until the kept bytes
 * have crossed through a near buffer. Views point into the caller's buffer, so they last only
 * until it is reused.
 */
#include "platform/table_memory.h"

#include <algorithm>

#include "platform/dos/interrupts.h"

// A memory block of DOS's own: byte at lies at segment + at / 16, offset at % 16, so that every
// copy of up to 64 KiB - 16 bytes stays inside one segment.

namespace {

uint16_t SegmentOf(const TableMemory& memory, size_t at) {
  // With block 2000h, byte 1234h lies at segment 2123h, offset 4.
  return static_cast<uint16_t>(memory.block + (at >> 4));
}
uint16_t OffsetOf(size_t at) { return static_cast<uint16_t>(at & 15); }

}  // namespace

bool ResizeTableMemory(TableMemory& memory, size_t size, size_t keep) {
  // DOS counts in 16-byte paragraphs, so the size rounds up: 101 bytes take 7.
  const Registers r = DosCall({.ax = 0x4800, .bx = static_cast<uint16_t>((size + 15) / 16)});
  if (r.carry) return false;  // 08h: not that much memory
  TableMemory grown{r.ax, size};
  char piece[256];
  keep = std::min({keep, size, memory.size});
  for (size_t at = 0; at < keep; at += sizeof piece) {
    // The last piece may be short: keeping 600 bytes copies 256, 256 and 88.
    const auto n = static_cast<uint16_t>(std::min(keep - at, sizeof piece));
    CopyFromFar(piece, SegmentOf(memory, at), OffsetOf(at), n);
    CopyToFar(SegmentOf(grown, at), OffsetOf(at), piece, n);
  }
  ReleaseTableMemory(memory);
  memory = grown;
  return true;
}

void ReleaseTableMemory(TableMemory& memory) {
  if (memory.block != 0) {
    // AH=49h frees the block whose segment is in ES, which is saved around the call.
    asm volatile("push %%es\n\tmov %w0, %%es\n\tmov $0x49, %%ah\n\tint $0x21\n\tpop %%es"
                 :
                 : "r"(static_cast<uint16_t>(memory.block))
                 : "ax", "memory", "cc");
  }
  memory = {};
}

void StoreTableBytes(TableMemory& memory, size_t at, std::string_view bytes) {
  CopyToFar(SegmentOf(memory, at), OffsetOf(at), bytes.data(),
            static_cast<uint16_t>(bytes.size()));
}

void FetchTableBytes(const TableMemory& memory, size_t at, std::span<char> into) {
  CopyFromFar(into.data(), SegmentOf(memory, at), OffsetOf(at),
              static_cast<uint16_t>(into.size()));
}

std::string_view TableBytes(const TableMemory& memory, size_t at, size_t size,
                            std::span<char> into) {
  // A buffer shorter than the remainder gives a shorter view.
  const size_t n = std::min(size - at, into.size());
  FetchTableBytes(memory, at, into.first(n));
  return {into.data(), n};
}
