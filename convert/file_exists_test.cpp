/*
 * Tries the wildcard matcher alone on a table of patterns and names, then the probe on a small
 * tree of files, directories, links and a FIFO in a scratch directory. Most names are asked for in
 * another case than the entries have, so the case-blind lookup takes part as well as the search.
 * What a lookup learned may outlive the call, so ForgetNames has to run before a new tree is
 * probed and when a directory already looked at changes.
 */
#include "convert/file_exists.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/scratch_files.h"

namespace {

struct MatchCase {
  std::string pattern;
  std::string name;
  bool matches;
};

// GoogleTest finds this overload by argument type, so a failing case is reported as "pattern ~
// name".
void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.pattern << " ~ " << c.name; }

class WildcardMatchTest : public testing::TestWithParam<MatchCase> {};

TEST_P(WildcardMatchTest, MatchesStarsQuestionMarksAndLettersOfEitherCase) {
  EXPECT_EQ(WildcardMatch(GetParam().pattern, GetParam().name), GetParam().matches);
}

// "*A*B" fails on "xxaYYbzz" because "zz" is left when the pattern is used up and no later B lets
// the second "*" stretch; the closing "*" of "*A*B*" takes it. "@" and "`", like C9h and E9h,
// differ by 20h just as a letter's two cases do, so folding by that bit alone would match them
// wrongly.
INSTANTIATE_TEST_SUITE_P(
    Table, WildcardMatchTest,
    testing::Values(
        MatchCase{"DIR.LST", "DIR.LST", true}, MatchCase{"DIR.LST", "dir.lst", true},
        MatchCase{"DIR.LST", "DIR.LS", false}, MatchCase{"DIR.LS", "DIR.LST", false},
        MatchCase{"", "", true}, MatchCase{"", "A", false},
        MatchCase{"*", "anything.at.all", true}, MatchCase{"*", ".hidden", true},
        MatchCase{"?HIDDEN", ".hidden", true}, MatchCase{"*.LST", "a.b.lst", true},
        MatchCase{"*.LST", "lst", false}, MatchCase{"D*", "d", true},
        MatchCase{"*A*B*", "xxaYYbzz", true}, MatchCase{"*A*B", "xxaYYbzz", false},
        MatchCase{"*B", "*aB", true}, MatchCase{"A?C", "abc", true},
        MatchCase{"A?C", "ac", false}, MatchCase{"A??", "a\xC4\x10", true},
        MatchCase{"**?*", "z", true}, MatchCase{"**?*", "", false},
        // Only "*" and "?" are wildcards, and only letters fold.
        MatchCase{"[A]", "a", false}, MatchCase{"[A]", "[a]", true},
        MatchCase{"A\\B", "a\\b", true}, MatchCase{"@", "`", false},
        MatchCase{"\xC9", "\xE9", false}));

class FileExistsTest : public testing::Test {
 protected:
  void SetUp() override {
    ForgetNames();
    root = ScratchDirectory();
    mkdir((root + "/sub").c_str(), 0755);
    mkdir((root + "/sub/inner.dir").c_str(), 0755);
    WriteFileBytes(root + "/sub/dir.lst", "x");
    WriteFileBytes(root + "/sub/.hidden", "");
    WriteFileBytes(root + "/sub/read.only", "");
    chmod((root + "/sub/read.only").c_str(), 0444);
    // The link targets are relative, so they resolve from sub, where "nothing" is never created.
    ASSERT_EQ(symlink("dir.lst", (root + "/sub/link.lst").c_str()), 0);
    ASSERT_EQ(symlink("nothing", (root + "/sub/dangling.lst").c_str()), 0);
    ASSERT_EQ(symlink("inner.dir", (root + "/sub/link.dir").c_str()), 0);
    mkfifo((root + "/sub/fifo").c_str(), 0644);
  }
  int16_t Probe(const std::string& name) { return FileExists(root + "/" + name); }
  std::string root;
};

TEST_F(FileExistsTest, FindsFilesOfAnyKindAndCase) {
  for (const char* name : {"sub/dir.lst", "SUB/DIR.LST", "Sub/Dir.lst", "SUB/.HIDDEN",
                           "SUB/READ.ONLY", "SUB/LINK.LST", "SUB/FIFO"}) {
    EXPECT_EQ(Probe(name), -1) << name;
  }
}

TEST_F(FileExistsTest, DirectoriesAndWhatIsMissingDoNotCount) {
  for (const char* name : {"SUB", "SUB/", "SUB//", "SUB/INNER.DIR", "SUB/INNER.DIR/",
                           "SUB/LINK.DIR", "SUB/DANGLING.LST", "SUB/NONE.LST", "NODIR/DIR.LST",
                           "SUB/DIR.LST/", "SUB/DIR.LST/X", "*/DIR.LST", ""}) {
    EXPECT_EQ(Probe(name), 0) << name;
  }
}

TEST_F(FileExistsTest, AWildcardNeedsOneMatchingFile) {
  EXPECT_EQ(Probe("SUB/*.LST"), -1);
  EXPECT_EQ(Probe("SUB/D?R.*"), -1);
  EXPECT_EQ(Probe("SUB/*.DIR"), 0);  // only directories match
  EXPECT_EQ(Probe("SUB/*.ASC"), 0);
  mkdir((root + "/hidden.only").c_str(), 0755);
  WriteFileBytes(root + "/hidden.only/.x", "");
  ForgetNames();  // a directory listed before
  EXPECT_EQ(Probe("HIDDEN.ONLY/*"), -1);
}

TEST_F(FileExistsTest, SearchesARelativeNameFromTheCurrentDirectory) {
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir((root + "/sub").c_str()), 0);
  EXPECT_EQ(FileExists("DIR.LST"), -1);
  EXPECT_EQ(FileExists("*"), -1);
  EXPECT_EQ(FileExists("INNER.DIR"), 0);
  EXPECT_EQ(FileExists("../SUB/DIR.LST"), -1);
  // The names learned here are relative to sub and would mean other files after the change back.
  ForgetNames();
  ASSERT_EQ(chdir(previous), 0);
}

TEST_F(FileExistsTest, ANameOf4096BytesOrMoreIsNotSearched) {
  // The same file, named with "./" and "/" repeated to the length wanted.
  const auto name_of_length = [&](size_t length) {
    // Each "./" adds two bytes without changing the file meant, so at most one byte is missing
    // afterwards and a doubled "/" supplies it.
    std::string name = root + "/";
    const std::string tail = "sub/dir.lst";
    while (name.size() + tail.size() + 2 <= length) name += "./";
    while (name.size() + tail.size() < length) name += "/";
    return name + tail;
  };
  // Fails if the scratch path is already too long to be padded to exactly this length.
  ASSERT_EQ(name_of_length(4095).size(), 4095u);
  EXPECT_EQ(FileExists(name_of_length(4095)), -1);
  EXPECT_EQ(FileExists(name_of_length(4096)), 0);
  EXPECT_EQ(FileExists(name_of_length(5000)), 0);
}

}  // namespace
