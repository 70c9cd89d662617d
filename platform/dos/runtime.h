// The helpers that a freestanding program needs and that no library provides on DOS: the byte
// functions, 64-bit division and a heap. Written in plain C++ so that their tests run on Linux;
// the DOS link gives them the names that the compiler and libstdc++ call (memcpy, __udivdi3,
// malloc, ...), in dos.ld.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

void* RuntimeCopy(void* to, const void* from, size_t size);
void* RuntimeMove(void* to, const void* from, size_t size);
void* RuntimeFill(void* to, int byte, size_t size);
int RuntimeCompare(const void* a, const void* b, size_t size);
void* RuntimeFindByte(const void* in, int byte, size_t size);
size_t RuntimeLength(const char* text);
int RuntimeCompareTexts(const char* a, const char* b);
char* RuntimeFindCharacter(const char* text, int c);  // the NUL that ends text counts

// Quotient of a / b, and *remainder when it is not null; b must not be 0. Unsigned, and signed
// with the quotient truncated towards zero and the remainder taking a's sign, as C++ divides.
uint64_t RuntimeDivideUnsigned(uint64_t a, uint64_t b, uint64_t* remainder);
uint64_t RuntimeQuotientUnsigned(uint64_t a, uint64_t b);
uint64_t RuntimeRemainderUnsigned(uint64_t a, uint64_t b);
int64_t RuntimeDivideSigned(int64_t a, int64_t b, int64_t* remainder);
int64_t RuntimeQuotientSigned(int64_t a, int64_t b);
int64_t RuntimeRemainderSigned(int64_t a, int64_t b);

// The heap: first fit over one region, blocks merged with their free neighbours when they are
// given back. RuntimeHeapStart hands it the region (again: forgets every block). Take answers
// nullptr when no free block is large enough; Give takes nullptr and does nothing.
void RuntimeHeapStart(void* region, size_t size);
void* RuntimeHeapTake(size_t size);
void RuntimeHeapGive(void* block);
// The bytes of the largest block that Take could answer now.
size_t RuntimeHeapLargestFree();

}  // extern "C"
