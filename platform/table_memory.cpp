/*
 * Keeps the table in one heap array whose address TableMemory holds as an integer, 0 for none.
 * Resizing builds a new array before the old one is freed, while storing and fetching copy at a
 * byte offset; the caller keeps offset plus length within the block.
 */
#include "platform/table_memory.h"

#include <algorithm>
#include <cstring>
#include <new>

// Where the program's own memory has room: a block of the heap, read in place.

namespace {
char* Bytes(const TableMemory& memory) { return reinterpret_cast<char*>(memory.block); }
}  // namespace

bool ResizeTableMemory(TableMemory& memory, size_t size, size_t keep) {
  char* block = new (std::nothrow) char[size];
  if (block == nullptr) return false;
  // The smallest limit wins: keep 300, new size 200 and old size 101 copy 101 bytes.
  if (memory.block != 0) std::memcpy(block, Bytes(memory), std::min({keep, size, memory.size}));
  ReleaseTableMemory(memory);
  memory = {reinterpret_cast<uintptr_t>(block), size};
  return true;
}

void ReleaseTableMemory(TableMemory& memory) {
  delete[] Bytes(memory);
  memory = {};
}

void StoreTableBytes(TableMemory& memory, size_t at, std::string_view bytes) {
  std::memcpy(Bytes(memory) + at, bytes.data(), bytes.size());
}

void FetchTableBytes(const TableMemory& memory, size_t at, std::span<char> into) {
  std::memcpy(into.data(), Bytes(memory) + at, into.size());
}

std::string_view TableBytes(const TableMemory& memory, size_t at, size_t size, std::span<char>) {
  // size is an end position, not a length: at 101 and size 303 give 202 bytes.
  return {Bytes(memory) + at, size - at};
}
