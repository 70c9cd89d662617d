#include "platform/letters.h"

#include <gtest/gtest.h>

namespace {

TEST(UpperCasedTest, MakesCapitalsOfTheLettersAToZOnly) {
  EXPECT_EQ(UpperCased("dir.lst -a:Name_9"), "DIR.LST -A:NAME_9");
  // The neighbours of the letter ranges, a tab, and bytes above 7Fh (an accented e, its capital).
  EXPECT_EQ(UpperCased("@`[{\t\xE9\x90\xFF"), "@`[{\t\xE9\x90\xFF");
  EXPECT_EQ(UpperCased(std::string_view("a\0z", 3)), std::string_view("A\0Z", 3));
  EXPECT_EQ(UpperCased(""), "");
}

}  // namespace
