/*
 * Checks the runtime helpers from outside, through their declared functions alone. The byte
 * functions are held against std::memmove and literal answers, the divisions against the
 * compiler's own / and %, and the heap against what a caller can observe: addresses, contents and
 * the largest free block. The heap is one global state, so its fixture starts it anew before each
 * test and notes the untouched size, to which the tests return after giving everything back.
 */
#include "platform/dos/runtime.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(RuntimeBytesTest, CopyMoveAndFillTouchExactlyTheirRange) {
  // Overlaps in both directions, none, and nothing at all.
  struct Case {
    size_t to, from, size;
  };
  // With to 2, from 0 and size 6 the result must be "ababcdefijkl"; a plain front-to-back byte
  // loop would read cells it has already overwritten. The second case breaks a back-to-front loop
  // in the same way.
  for (const Case c : {Case{2, 0, 6}, Case{0, 2, 6}, Case{0, 8, 4}, Case{3, 3, 5}, Case{1, 4, 0}}) {
    std::string model = "abcdefghijkl";
    std::string ours = model;
    std::memmove(model.data() + c.to, model.data() + c.from, c.size);
    RuntimeMove(ours.data() + c.to, ours.data() + c.from, c.size);
    EXPECT_EQ(ours, model) << c.to << " <- " << c.from << " x " << c.size;
  }
  std::string copied = "............";
  EXPECT_EQ(RuntimeCopy(copied.data() + 1, "xyz", 3), copied.data() + 1);
  EXPECT_EQ(copied, ".xyz........");
  RuntimeFill(copied.data() + 4, 0x1FF, 2);  // the byte is the value's low eight bits
  EXPECT_EQ(copied, ".xyz\xFF\xFF......");
}

TEST(RuntimeBytesTest, ComparisonsSearchesAndLengthsTakeBytesAsUnsigned) {
  // As signed chars 0x80 would be -128 and sort below 0x7F. The exact 1 and -1 are demanded, where
  // memcmp promises only a sign.
  EXPECT_EQ(RuntimeCompare("ab\x80", "ab\x7F", 3), 1);
  EXPECT_EQ(RuntimeCompare("ab\x7F", "ab\x80", 3), -1);
  EXPECT_EQ(RuntimeCompare("abX", "abY", 2), 0);
  EXPECT_EQ(RuntimeCompareTexts("ab", "abc"), -1);
  EXPECT_EQ(RuntimeCompareTexts("\xE9", "e"), 1);
  EXPECT_EQ(RuntimeCompareTexts("same", "same"), 0);
  // The literal is split because a hex escape takes every hex digit that follows, and b is one.
  const char text[] = "a\xFF" "b\xFF";
  EXPECT_EQ(RuntimeFindByte(text, 0xFF, 4), text + 1);
  EXPECT_EQ(RuntimeFindByte(text, -1, 4), text + 1);
  // The 'b' stands at index 2, just past the two bytes searched.
  EXPECT_EQ(RuntimeFindByte(text, 'b', 2), nullptr);
  EXPECT_EQ(RuntimeFindCharacter("a.b.c", '.'), std::string_view("a.b.c").data() + 1);
  const char* name = "NAME";
  EXPECT_EQ(RuntimeFindCharacter(name, '\0'), name + 4);
  EXPECT_EQ(RuntimeFindCharacter(name, 'x'), nullptr);
  EXPECT_EQ(RuntimeLength(""), 0u);
  EXPECT_EQ(RuntimeLength("eight!!!"), 8u);
}

TEST(RuntimeDivisionTest, AgreesWithTheMachinesDivision) {
  std::vector<uint64_t> values = {0, 1, 2, 3, 7, 96, 99, 101, 0xFFFF, 0x10000, 0x7FFFFFFF,
                                  0x80000000, 0xFFFFFFFF, 0x100000000, 0x7FFFFFFFFFFFFFFF,
                                  0x8000000000000000, 0xFFFFFFFFFFFFFFFF};
  std::mt19937_64 random(27);
  // The random shift varies the operands' lengths; unshifted, nearly all would fill the top bits
  // and the quotients would stay small. It can also yield 0, which the inner loop skips as a
  // divisor.
  for (int i = 0; i < 200; ++i) values.push_back(random() >> (random() % 64));
  for (const uint64_t a : values) {
    for (const uint64_t b : values) {
      if (b == 0) continue;
      // A preset value shows a remainder that was never written.
      uint64_t rest = 1234;
      EXPECT_EQ(RuntimeDivideUnsigned(a, b, &rest), a / b) << a << " / " << b;
      EXPECT_EQ(rest, a % b) << a << " % " << b;
      EXPECT_EQ(RuntimeQuotientUnsigned(a, b), a / b);
      EXPECT_EQ(RuntimeRemainderUnsigned(a, b), a % b);
      // The same bits read as signed give negative operands too: 0xFFFFFFFFFFFFFFFF becomes -1.
      const auto x = static_cast<int64_t>(a);
      const auto y = static_cast<int64_t>(b);
      if (x == INT64_MIN && y == -1) continue;  // overflows in C++ too
      EXPECT_EQ(RuntimeQuotientSigned(x, y), x / y) << x << " / " << y;
      EXPECT_EQ(RuntimeRemainderSigned(x, y), x % y) << x << " % " << y;
      int64_t signed_rest = 1234;
      EXPECT_EQ(RuntimeDivideSigned(x, y, &signed_rest), x / y);
      EXPECT_EQ(signed_rest, x % y);
    }
  }
}

// A heap over a region of its own, handed over again by each test.
class RuntimeHeapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RuntimeHeapStart(region_.data(), region_.size());
    whole_ = RuntimeHeapLargestFree();
  }
  bool InRegion(const void* p, size_t size) const {
    const auto* b = static_cast<const char*>(p);
    return b >= region_.data() && b + size <= region_.data() + region_.size();
  }
  alignas(16) std::array<char, 4096> region_{};
  size_t whole_ = 0;
};

TEST_F(RuntimeHeapTest, BlocksLieInTheRegionApartAndAligned) {
  EXPECT_GT(whole_, 4000u);
  std::vector<std::pair<char*, size_t>> taken;
  // A request for 0 bytes must also answer a block, and the odd sizes put the alignment of the
  // next block to the test.
  for (size_t size : {1u, 0u, 17u, 100u, 3u, 250u}) {
    auto* block = static_cast<char*>(RuntimeHeapTake(size));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(InRegion(block, size));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(void*), 0u);
    std::memset(block, static_cast<int>(taken.size()), size);
    taken.emplace_back(block, size);
  }
  // Checked only after every block is filled, so that a later block overlapping an earlier one
  // shows.
  for (size_t i = 0; i < taken.size(); ++i) {
    for (size_t at = 0; at < taken[i].second; ++at) {
      ASSERT_EQ(taken[i].first[at], static_cast<char>(i)) << "block " << i << " overwritten";
    }
  }
}

TEST_F(RuntimeHeapTest, RunsOutThenMergesWhatIsGivenBackInAnyOrder) {
  std::vector<void*> taken;
  while (void* block = RuntimeHeapTake(200)) taken.push_back(block);
  // Fifteen blocks hold 3000 of the 4096 bytes, which leaves slack for the heap's bookkeeping.
  EXPECT_GE(taken.size(), 15u);
  EXPECT_EQ(RuntimeHeapTake(whole_ + 1), nullptr);
  // Rounding this size up or adding a header to it would wrap to a small number that might seem to
  // fit.
  EXPECT_EQ(RuntimeHeapTake(SIZE_MAX), nullptr);
  // Every other block, then the rest: each of the second half joins two free neighbours.
  for (size_t i = 0; i < taken.size(); i += 2) RuntimeHeapGive(taken[i]);
  // The blocks still taken keep the holes apart: the largest is one block, or the last one joined
  // to a tail too short for another 200 bytes.
  EXPECT_LT(RuntimeHeapLargestFree(), 500u);
  for (size_t i = 1; i < taken.size(); i += 2) RuntimeHeapGive(taken[i]);
  EXPECT_EQ(RuntimeHeapLargestFree(), whole_);
  RuntimeHeapGive(nullptr);
  EXPECT_NE(RuntimeHeapTake(whole_), nullptr);
}

TEST_F(RuntimeHeapTest, ABlockGivenBackIsTakenAgain) {
  void* a = RuntimeHeapTake(64);
  // While b is taken, a's hole cannot merge with the free space behind, so the request for 60
  // bytes meets a hole of its own.
  void* b = RuntimeHeapTake(64);
  RuntimeHeapGive(a);
  EXPECT_EQ(RuntimeHeapTake(60), a);  // first fit
  RuntimeHeapGive(b);
  RuntimeHeapGive(a);
  EXPECT_EQ(RuntimeHeapLargestFree(), whole_);
}

}  // namespace
