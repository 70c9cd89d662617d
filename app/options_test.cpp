/*
 * Tests how tags are found, values cut and the mode digit read; the scan tests first overwrite the
 * shared ArgWords.
 */
#include "app/options.h"

#include <gtest/gtest.h>

namespace {

void SetWords(std::string a, std::string b, std::string c) { ArgWords = {a, b, c}; }

TEST(OptionScanTest, TakesTheFirstWordHoldingTheTagAnywhere) {
  SetWords("X-D:NAME", "-D:OTHER", "-A:Y");
  ASSERT_NE(OptionScan("-D:"), nullptr);
  EXPECT_EQ(*OptionScan("-D:"), "X-D:NAME");
  EXPECT_EQ(OptionValue(*OptionScan("-D:")), ":NAME");  // the value starts at the 4th character
  EXPECT_EQ(OptionScan("-C:"), nullptr);
}

TEST(OptionScanTest, FindsLowerCaseTagsAndLetsOneWordServeTwo) {
  // Both tags lead to slot 0, but the value is cut at a fixed place, so it keeps the second
  // option: "1-d:x".
  SetWords("-c:1-d:x", "b", "c");
  EXPECT_EQ(OptionScan("-C:"), &ArgWords[0]);
  EXPECT_EQ(OptionScan("-D:"), &ArgWords[0]);
  EXPECT_EQ(OptionValue(ArgWords[0]), "1-d:x");
}

TEST(OptionValueTest, IsEmptyForABareTag) {
  EXPECT_EQ(OptionValue("-D:"), "");
  // Two characters only: the length check has to come before substr(3), which would throw here.
  EXPECT_EQ(OptionValue("-D"), "");
  EXPECT_EQ(OptionValue("-D:A"), "A");
}

TEST(ModeValueTest, ReadsOneDigitAndAnythingElseAsZero) {
  EXPECT_EQ(ModeValue(""), 0);
  EXPECT_EQ(ModeValue("0"), 0);
  EXPECT_EQ(ModeValue("1"), 1);
  EXPECT_EQ(ModeValue("2"), 2);
  EXPECT_EQ(ModeValue("9"), 9);
  EXPECT_EQ(ModeValue("X"), 0);
  EXPECT_EQ(ModeValue("-"), 0);
}

}  // namespace
