/*
 * Tests the way from a command tail to its words, and the two checks for text that the three slots
 * cannot hold. The split and rest-of-text tests go through SetCommandText, which overwrites the
 * shared texts in Program, so each sets its own tail before it reads. The tests of JoinArguments
 * and ArgumentCutAtABlank pass an argument array and leave Program alone.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/program_values.h"

namespace {

struct SplitCase {
  std::string tail;
  std::vector<std::string> words;
};

// GoogleTest finds this by the argument's type and uses it to name a failing case; PrintToString
// shows control bytes as escapes.
void PrintTo(const SplitCase& c, std::ostream* out) { *out << testing::PrintToString(c.tail); }

class SplitCommandLineTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, GivesTheWordsInOrder) {
  SetCommandText(GetParam().tail);
  WordList words;
  // No split can give -1, so a count that was left unset fails the test.
  int16_t count = -1;
  SplitCommandLine(words, count);

  // An assertion, not an expectation: the loop indexes the expected words by count, and a count
  // that is too high would read past their end.
  ASSERT_EQ(count, static_cast<int16_t>(GetParam().words.size()));
  for (int slot = 0; slot < kArgCapacity; ++slot) {
    const std::string expected = slot < count ? GetParam().words[slot] : "";
    EXPECT_EQ(words[slot], expected) << "slot " << slot + 1;
  }
}

// The tail with a NUL is built with its length, 5; from the bare literal it would be just "a", and
// the case would pass without a NUL ever being met.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLineTest,
    testing::Values(
        SplitCase{"", {}}, SplitCase{"   \t \t  ", {}},
        SplitCase{"-c:1\t-d:dir.lst   -a:dir.asc ", {"-C:1", "-D:DIR.LST", "-A:DIR.ASC"}},
        SplitCase{"\t a \t\t  b\t", {"A", "B"}},
        // Only three slots: the scan stops at the fourth word.
        SplitCase{"one two three four five", {"ONE", "TWO", "THREE"}},
        // No quoting: quote characters are word characters.
        SplitCase{"\"my file\" x", {"\"MY", "FILE\"", "X"}},
        // Bytes 80h-FFh are kept; only a-z change.
        SplitCase{"\x84h\xE9 z", {"\x84H\xE9", "Z"}},
        // A CR or NUL ends the command text.
        SplitCase{"a b\rc d", {"A", "B"}}, SplitCase{std::string("a\0b c", 5), {"A"}},
        SplitCase{"x,y/z:w;v", {"X,Y/Z:W;V"}}));

TEST(JoinArgumentsTest, JoinsWithSingleBlanks) {
  // The empty argument stands between two joining blanks, hence the two blanks before the tab in
  // the result. With argc 1 there is only the program name, which is never joined.
  const char* argv[] = {"recflip", "-c:1", "a b", "", "\tc"};
  EXPECT_EQ(JoinArguments(5, argv), "-c:1 a b  \tc");
  EXPECT_EQ(JoinArguments(1, argv), "");
}

TEST(CommandTextTest, DropsLeadingBlanksOnlyAndUpperCasesAsciiLetters) {
  // The tab behind the three blanks ends the trimming, so it stays, as do the blank and tab at the
  // end.
  SetCommandText("   \tabc xyz \t");
  EXPECT_EQ(Program.CommandText, "\tABC XYZ \t");
  EXPECT_EQ(Program.TypedCommandText, "\tabc xyz \t");
}

struct CutCase {
  std::vector<const char*> args;  // argv[1] onwards
  std::string cut;                // the argument that a blank would cut, or empty
};

void PrintTo(const CutCase& c, std::ostream* out) {
  for (const char* arg : c.args) *out << testing::PrintToString(arg) << ' ';
}

class CutAtABlankTest : public testing::TestWithParam<CutCase> {};

TEST_P(CutAtABlankTest, FindsANameThatTheShellGaveWithABlank) {
  // The search starts at argv[1], so a program name has to fill the first place or the first
  // argument of the case would be skipped.
  std::vector<const char*> argv = {"recflip"};
  argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
  EXPECT_EQ(ArgumentCutAtABlank(static_cast<int>(argv.size()), argv.data()), GetParam().cut);
}

// Where two arguments have a blank before an untagged word, the earlier is expected: "-D:A x", not
// "-A:my file".
INSTANTIATE_TEST_SUITE_P(
    Cases, CutAtABlankTest,
    testing::Values(CutCase{{"-C:1", "-D:A", "-A:B"}, ""},
                    CutCase{{"-C:1", "-D:A", "-A:my file"}, "-A:my file"},
                    CutCase{{"-C:1", "-D:A", "-A:my\tfile"}, "-A:my\tfile"},
                    // Options after the blank are words of their own, in any case.
                    CutCase{{"-C:1 -d:A\t-a:B"}, ""}, CutCase{{"  -C:1  ", "-D:A -A:B "}, ""},
                    CutCase{{"-C:1 -D:A -A:B C"}, "-C:1 -D:A -A:B C"},
                    CutCase{{"-C:1", "-D:A x", "-A:my file"}, "-D:A x"},
                    // Only what the command text holds counts: a CR ends it.
                    CutCase{{"-C:1", "-D:A", "-A:B\rC D"}, ""},
                    CutCase{{"-C:1", "-D:A\r", "-A:my file"}, ""}));

TEST(WordsPastTheThirdTest, GivesTheRestOfTheTypedText) {
  // The blank and tabs inside the rest are kept and only those at its end go. In the next text
  // nothing but blanks follows the third word, so the rest is empty.
  SetCommandText("-c:1 -d:a  -a:My  out.asc \t more \t");
  EXPECT_EQ(WordsPastTheThird(), "out.asc \t more");
  SetCommandText(" a b c \t ");
  EXPECT_EQ(WordsPastTheThird(), "");
  SetCommandText("a b");
  EXPECT_EQ(WordsPastTheThird(), "");
}

}  // namespace
