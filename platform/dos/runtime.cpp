#include "platform/dos/runtime.h"

// Byte by byte, and compiled so that the compiler does not turn these loops back into calls of
// the functions they are (-fno-builtin, -fno-tree-loop-distribute-patterns): on DOS the calls
// would land here again.
extern "C" {

void* RuntimeCopy(void* to, const void* from, size_t size) {
  auto* t = static_cast<unsigned char*>(to);
  const auto* f = static_cast<const unsigned char*>(from);
  while (size-- > 0) *t++ = *f++;
  return to;
}

void* RuntimeMove(void* to, const void* from, size_t size) {
  auto* t = static_cast<unsigned char*>(to);
  const auto* f = static_cast<const unsigned char*>(from);
  if (t <= f || t >= f + size) return RuntimeCopy(to, from, size);
  // Overlapping with the target above: from the end, so that no byte is overwritten before it
  // is read.
  while (size > 0) {
    --size;
    t[size] = f[size];
  }
  return to;
}

void* RuntimeFill(void* to, int byte, size_t size) {
  auto* t = static_cast<unsigned char*>(to);
  while (size-- > 0) *t++ = static_cast<unsigned char>(byte);
  return to;
}

int RuntimeCompare(const void* a, const void* b, size_t size) {
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  for (; size > 0; --size, ++x, ++y) {
    if (*x != *y) return *x < *y ? -1 : 1;
  }
  return 0;
}

void* RuntimeFindByte(const void* in, int byte, size_t size) {
  const auto* p = static_cast<const unsigned char*>(in);
  for (; size > 0; --size, ++p) {
    if (*p == static_cast<unsigned char>(byte)) return const_cast<unsigned char*>(p);
  }
  return nullptr;
}

size_t RuntimeLength(const char* text) {
  size_t size = 0;
  while (text[size] != '\0') ++size;
  return size;
}

int RuntimeCompareTexts(const char* a, const char* b) {
  const auto* x = reinterpret_cast<const unsigned char*>(a);
  const auto* y = reinterpret_cast<const unsigned char*>(b);
  while (*x != 0 && *x == *y) ++x, ++y;
  return *x == *y ? 0 : (*x < *y ? -1 : 1);
}

char* RuntimeFindCharacter(const char* text, int c) {
  for (;; ++text) {
    if (*text == static_cast<char>(c)) return const_cast<char*>(text);
    if (*text == '\0') return nullptr;
  }
}

// Long division, one bit at a time: only shifts, compares and subtractions, none of which the
// compiler turns into a call of a division helper.
uint64_t RuntimeDivideUnsigned(uint64_t a, uint64_t b, uint64_t* remainder) {
  uint64_t quotient = 0;
  uint64_t rest = 0;
  for (int bit = 63; bit >= 0; --bit) {
    rest = (rest << 1) | ((a >> bit) & 1);
    if (rest >= b) {
      rest -= b;
      quotient |= uint64_t{1} << bit;
    }
  }
  if (remainder != nullptr) *remainder = rest;
  return quotient;
}

uint64_t RuntimeQuotientUnsigned(uint64_t a, uint64_t b) {
  return RuntimeDivideUnsigned(a, b, nullptr);
}

uint64_t RuntimeRemainderUnsigned(uint64_t a, uint64_t b) {
  uint64_t rest = 0;
  RuntimeDivideUnsigned(a, b, &rest);
  return rest;
}

namespace {
// The magnitude of a signed value, also of the most negative one.
uint64_t Magnitude(int64_t v) { return v < 0 ? ~static_cast<uint64_t>(v) + 1 : static_cast<uint64_t>(v); }
int64_t WithSign(uint64_t magnitude, bool negative) {
  return static_cast<int64_t>(negative ? ~magnitude + 1 : magnitude);
}
}  // namespace

int64_t RuntimeDivideSigned(int64_t a, int64_t b, int64_t* remainder) {
  uint64_t rest = 0;
  const uint64_t quotient = RuntimeDivideUnsigned(Magnitude(a), Magnitude(b), &rest);
  if (remainder != nullptr) *remainder = WithSign(rest, a < 0);
  return WithSign(quotient, (a < 0) != (b < 0));
}

int64_t RuntimeQuotientSigned(int64_t a, int64_t b) { return RuntimeDivideSigned(a, b, nullptr); }

int64_t RuntimeRemainderSigned(int64_t a, int64_t b) {
  int64_t rest = 0;
  RuntimeDivideSigned(a, b, &rest);
  return rest;
}

// Each block begins with its header; the free ones are listed in address order, so that a block
// given back finds its neighbours at once.
namespace {

struct Block {
  size_t size;  // the whole block, header included
  Block* next;  // the next free block (free blocks only)
};
constexpr size_t kGrain = sizeof(Block);

Block* free_blocks = nullptr;

size_t Rounded(size_t size) { return (size + kGrain - 1) / kGrain * kGrain; }

}  // namespace

void RuntimeHeapStart(void* region, size_t size) {
  // The region is aligned to the grain at both ends.
  const auto begin = reinterpret_cast<uintptr_t>(region);
  const uintptr_t first = (begin + kGrain - 1) / kGrain * kGrain;
  const uintptr_t end = (begin + size) / kGrain * kGrain;
  free_blocks = nullptr;
  if (end <= first || end - first < 2 * kGrain) return;
  free_blocks = reinterpret_cast<Block*>(first);
  free_blocks->size = end - first;
  free_blocks->next = nullptr;
}

void* RuntimeHeapTake(size_t size) {
  if (size > SIZE_MAX / 2) return nullptr;
  const size_t need = Rounded(size) + kGrain;
  for (Block** link = &free_blocks; *link != nullptr; link = &(*link)->next) {
    Block* block = *link;
    if (block->size < need) continue;
    if (block->size - need >= 2 * kGrain) {
      // The rest stays free, in the block's place in the list.
      auto* rest = reinterpret_cast<Block*>(reinterpret_cast<char*>(block) + need);
      rest->size = block->size - need;
      rest->next = block->next;
      block->size = need;
      *link = rest;
    } else {
      *link = block->next;
    }
    return reinterpret_cast<char*>(block) + kGrain;
  }
  return nullptr;
}

void RuntimeHeapGive(void* memory) {
  if (memory == nullptr) return;
  auto* block = reinterpret_cast<Block*>(static_cast<char*>(memory) - kGrain);
  const auto end_of = [](Block* b) { return reinterpret_cast<char*>(b) + b->size; };
  Block* before = nullptr;
  Block* after = free_blocks;
  while (after != nullptr && after < block) {
    before = after;
    after = after->next;
  }
  if (after != nullptr && end_of(block) == reinterpret_cast<char*>(after)) {
    block->size += after->size;
    after = after->next;
  }
  block->next = after;
  if (before != nullptr && end_of(before) == reinterpret_cast<char*>(block)) {
    before->size += block->size;
    before->next = block->next;
  } else if (before != nullptr) {
    before->next = block;
  } else {
    free_blocks = block;
  }
}

size_t RuntimeHeapLargestFree() {
  size_t largest = 0;
  for (const Block* b = free_blocks; b != nullptr; b = b->next) {
    if (b->size - kGrain > largest) largest = b->size - kGrain;
  }
  return largest;
}

}  // extern "C"
