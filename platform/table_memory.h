// The memory that the line table keeps its rows in (convert/line_table.h): one block, at most
// 661 rows of 101 bytes. On DOS that is more than the 64 KiB data segment holds beside the
// program, so the block is one of DOS's own (int 21h AH=48h), reached through a segment. Bytes
// go in and out by copy; TableBytes answers them in place where the block is the program's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

struct TableMemory {
  uintptr_t block = 0;  // the system's: an address, or a DOS segment; 0 none
  size_t size = 0;      // in bytes
};

// Gives memory size bytes, the first keep of its old ones kept; false when there is not that
// much (memory then stays as it was).
bool ResizeTableMemory(TableMemory& memory, size_t size, size_t keep);
void ReleaseTableMemory(TableMemory& memory);

void StoreTableBytes(TableMemory& memory, size_t at, std::string_view bytes);
void FetchTableBytes(const TableMemory& memory, size_t at, std::span<char> into);

// The bytes from at to the end of size: all of them in place where the block is the program's
// own; else the first into.size() of them, copied into into.
std::string_view TableBytes(const TableMemory& memory, size_t at, size_t size,
                            std::span<char> into);
