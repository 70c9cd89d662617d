#include "platform/text_windows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TailCase {
  const wchar_t* command_line;
  std::string text;   // code page 437 bytes
  std::string typed;  // UTF-8
};

class CommandTailTest : public testing::TestWithParam<TailCase> {};

TEST_P(CommandTailTest, FollowsTheProgramsNameAsTyped) {
  std::string text, typed;
  CommandTailOf(GetParam().command_line, text, typed);
  EXPECT_EQ(text, GetParam().text);
  EXPECT_EQ(typed, GetParam().typed);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandTailTest,
    testing::Values(
        // A quoted name ends at its closing quote, blanks and all; quotes after it stay.
        TailCase{L"\"C:\\Program Files\\recflip.exe\" -C:1 \"-D:a b\"", " -C:1 \"-D:a b\"",
                 " -C:1 \"-D:a b\""},
        TailCase{L"recflip.exe\t-C:1  -D:X", "\t-C:1  -D:X", "\t-C:1  -D:X"},
        TailCase{L"\"unclosed name -C:1", "", ""}, TailCase{L"recflip", "", ""},
        // Characters of code page 437 become its bytes, the glyphs of 01h-1Fh included; others
        // are '?' (a pair of UTF-16 units is one character), and stay as typed.
        TailCase{L"recflip -D:caf\u00E9\u263A.lst", " -D:caf\x82\x01.lst",
                 " -D:caf\xC3\xA9\xE2\x98\xBA.lst"},
        TailCase{L"recflip -D:\u0444\u0430\U0001F600", " -D:???",
                 " -D:\xD1\x84\xD0\xB0\xF0\x9F\x98\x80"}));

TEST(SystemNameTest, LongAbsoluteNamesGetThePrefixThatLiftsTheLimit) {
  const std::wstring long_part(300, L'a');
  EXPECT_EQ(SystemName(L"C:/dir/x.lst"), L"C:/dir/x.lst");
  EXPECT_EQ(SystemName(long_part), long_part);  // relative: Windows reads it itself
  EXPECT_EQ(SystemName(L"C:/d/./" + long_part), L"\\\\?\\C:\\d\\" + long_part);
  EXPECT_EQ(SystemName(L"\\\\server\\share/" + long_part),
            L"\\\\?\\UNC\\server\\share\\" + long_part);
  EXPECT_EQ(SystemName(L"\\\\?\\C:\\" + long_part), L"\\\\?\\C:\\" + long_part);
}

}  // namespace
