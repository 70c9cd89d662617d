#include "platform/text_windows.h"

#include <gtest/gtest.h>
#include <windows.h>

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

// From C:\ as the current directory, with no current directory of its own on Z:, so that every
// form's full path is known: a name of n characters below C:\ has a full path of 3 + n.
TEST(SystemNameTest, EveryNameWhoseFullPathReachesTheLimitGetsThePrefix) {
  wchar_t previous[32768];
  ASSERT_GT(GetCurrentDirectoryW(32768, previous), 0u);
  ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\"));
  const std::wstring fits(MAX_PATH - 4, L'a');  // C:\ and it: MAX_PATH - 1 characters
  const std::wstring reaches = fits + L"b";
  const std::wstring longer(4095, L'c');
  struct Case {
    std::wstring name, system;
  };
  const Case cases[] = {
      {L"x.lst", L"x.lst"},
      {fits, fits},
      {reaches, L"\\\\?\\C:\\" + reaches},                       // relative
      {L"d/./../" + longer, L"\\\\?\\C:\\" + longer},                // relative, read first
      {L"C:" + reaches, L"\\\\?\\C:\\" + reaches},                 // drive-relative
      {L"Z:" + reaches, L"\\\\?\\Z:\\" + reaches},
      {L"\\tmp\\" + reaches, L"\\\\?\\C:\\tmp\\" + reaches},      // rooted
      {L"/tmp/" + reaches, L"\\\\?\\C:\\tmp\\" + reaches},
      {L"C:/dir/x.lst", L"C:/dir/x.lst"},
      {L"C:/d/./" + reaches, L"\\\\?\\C:\\d\\" + reaches},          // absolute
      {L"\\\\server\\share/" + reaches, L"\\\\?\\UNC\\server\\share\\" + reaches},
      {L"\\\\?\\C:\\" + reaches, L"\\\\?\\C:\\" + reaches},        // prefixed already
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SystemName(c.name), c.system) << c.name.size() << " characters: "
                                            << Utf8(c.name.substr(0, 20));
  }
  ASSERT_TRUE(SetCurrentDirectoryW(previous));
}

}  // namespace
