// Running out of memory while a line is read. This binary replaces the global operator new so
// that a test can make large allocations fail; it holds nothing else.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "convert/line_reader.h"
#include "failure/error_messages.h"
#include "tests/raised_error.h"

namespace {

size_t refuse_from = SIZE_MAX;  // allocations of this many bytes or more fail

}  // namespace

void* operator new(size_t size) {
  if (size >= refuse_from) throw std::bad_alloc();
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }

namespace {

TEST(LineReaderMemoryTest, RunningOutOfMemoryForALineIsOutOfStringSpace) {
  const std::string text(10000, 'x');
  size_t given = 0;
  TextInput input;
  input.refill = [&](std::span<char> into) {
    const size_t n = std::min(into.size(), text.size() - given);
    text.copy(into.data(), n, given);
    given += n;
    return n;
  };
  std::string line;
  refuse_from = 2048;
  const int raised = RaisedError([&] { ReadTextLine(input, line); });
  refuse_from = SIZE_MAX;
  EXPECT_EQ(raised, kOutOfStringSpace);
}

}  // namespace
