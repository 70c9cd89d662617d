#include "platform/file_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/directory.h"
#include "tests/scratch_files.h"

namespace {

struct NameCase {
  std::string name;
  bool bad;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << testing::PrintToString(c.name); }

class BadFileNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(BadFileNameTest, RefusesWildcardsControlBytesAndReservedCharacters) {
  EXPECT_EQ(IsBadFileName(GetParam().name), GetParam().bad) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadFileNameTest,
    testing::Values(NameCase{"DIR.LST", false}, NameCase{"/tmp/sub dir/X.ASC", false},
                    NameCase{"A\\B.C", false}, NameCase{"-~!@#$%^&()_{}'`.\x80\xFF", false},
                    NameCase{"C:DIR.LST", false}, NameCase{"z:X", false},
                    NameCase{"1:X", true}, NameCase{"DIR:LST", true}, NameCase{"C::X", true},
                    NameCase{"*.LST", true}, NameCase{"DIR.LS?", true},
                    NameCase{std::string("A\0B", 3), true}, NameCase{"A\x1F", true},
                    NameCase{"A\tB", true}, NameCase{"A\"B", true}, NameCase{"A+B", true},
                    NameCase{"A,B", true}, NameCase{"A;B", true}, NameCase{"A<B", true},
                    NameCase{"A=B", true}, NameCase{"A>B", true}, NameCase{"A[B", true},
                    NameCase{"A]B", true}, NameCase{"A|B", true}));

TEST(SameIgnoringCaseTest, FoldsOnlyTheLettersAToZ) {
  EXPECT_TRUE(SameIgnoringCase("DIR.LST", "dir.lst"));
  EXPECT_TRUE(SameIgnoringCase("aZ09_-", "Az09_-"));
  EXPECT_FALSE(SameIgnoringCase("DIR.LST", "DIR.LS"));
  EXPECT_FALSE(SameIgnoringCase("@", "`"));        // 40h and 60h differ by the case bit only
  EXPECT_FALSE(SameIgnoringCase("[", "{"));
  EXPECT_FALSE(SameIgnoringCase("\xC9", "\xE9"));  // no case for bytes above 7Fh
}

class ResolverTest : public testing::Test {
 protected:
  void SetUp() override {
    root = ScratchDirectory();
    mkdir((root + "/sub").c_str(), 0755);
    WriteFileBytes(root + "/sub/dir.lst", "x");
    WriteFileBytes(root + "/plain", "x");
  }
  std::string root;
};

TEST_F(ResolverTest, FindsEveryComponentWithoutRegardToCase) {
  EXPECT_EQ(ResolveName(root + "/SUB/DIR.LST"), root + "/sub/dir.lst");
  EXPECT_EQ(ResolveName(root + "/Sub/Dir.Lst"), root + "/sub/dir.lst");
  EXPECT_EQ(ResolveDirectory(root + "/SUB/"), root + "/sub/");
  EXPECT_EQ(ResolveDirectory(root + "/SUB"), root + "/sub");
}

TEST_F(ResolverTest, KeepsANewLastComponentAsItStands) {
  EXPECT_EQ(ResolveName(root + "/SUB/NEW.ASC"), root + "/sub/NEW.ASC");
  // Only letters fold: "DIR_LST" is not "dir.lst".
  EXPECT_EQ(ResolveName(root + "/SUB/DIR_LST"), root + "/sub/DIR_LST");
}

TEST_F(ResolverTest, PrefersTheExactEntryThenTheFirstInByteOrder) {
  WriteFileBytes(root + "/sub/DIR.LST", "x");
  WriteFileBytes(root + "/sub/diR.lst", "x");
  WriteFileBytes(root + "/sub/dIr.lst", "x");
  EXPECT_EQ(ResolveName(root + "/sub/dir.lst"), root + "/sub/dir.lst");
  EXPECT_EQ(ResolveName(root + "/sub/DIR.LST"), root + "/sub/DIR.LST");
  // "DIR.LST" < "dIr.lst" < "diR.lst" < "dir.lst" in byte order.
  EXPECT_EQ(ResolveName(root + "/sub/Dir.lst"), root + "/sub/DIR.LST");
  unlink((root + "/sub/DIR.LST").c_str());
  EXPECT_EQ(ResolveName(root + "/sub/Dir.lst"), root + "/sub/dIr.lst");
}

TEST_F(ResolverTest, LeavesDotsAndEmptyComponentsAlone) {
  EXPECT_EQ(ResolveName(root + "/SUB/./../SUB//DIR.LST"), root + "/sub/./../sub//dir.lst");
  EXPECT_EQ(ResolveName(root + "/SUB/"), root + "/sub/");
}

TEST_F(ResolverTest, AMissingDirectoryIsNotFound) {
  EXPECT_EQ(ResolveName(root + "/NODIR/X.ASC"), std::nullopt);
  EXPECT_EQ(ResolveDirectory(root + "/NODIR/"), std::nullopt);
  EXPECT_EQ(ResolveDirectory(root + "/SUB/NODIR"), std::nullopt);
}

TEST_F(ResolverTest, LeavesWhatCannotBeLookedAtForTheOpen) {
  // "plain" is no directory: the rest stays, and opening it tells why.
  EXPECT_EQ(ResolveName(root + "/PLAIN/X/Y"), root + "/plain/X/Y");
  const std::string long_component(300, 'A');
  EXPECT_EQ(ResolveName(root + "/" + long_component + "/X"), root + "/" + long_component + "/X");
}

// How many descriptors the process has open.
size_t OpenDescriptors() {
  size_t count = 0;
  for (const std::string& name : ListDirectory("/proc/self/fd")) count += !name.empty();
  return count;
}

TEST_F(ResolverTest, WalksADeepNameOnceAndLeavesNoDirectoryOpen) {
  // 300 levels, each found only without regard to case, and one that may not be looked at.
  std::string deep = root;
  std::string asked = root;
  for (int level = 0; level < 300; ++level) {
    deep += "/d";
    asked += "/D";
    ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
  }
  WriteFileBytes(deep + "/dir.lst", "x");
  const size_t before = OpenDescriptors();
  EXPECT_EQ(ResolveName(asked + "/DIR.LST"), deep + "/dir.lst");
  EXPECT_EQ(ResolveName(asked + "/NEW.ASC"), deep + "/NEW.ASC");
  EXPECT_EQ(ResolveDirectory(asked + "/NODIR/"), std::nullopt);
  EXPECT_EQ(ResolveName(asked + "/DIR.LST/X"), deep + "/dir.lst/X");
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(ResolverTest, ResolvesARelativeNameFromTheCurrentDirectory) {
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(root.c_str()), 0);
  EXPECT_EQ(ResolveName("SUB/DIR.LST"), "sub/dir.lst");
  EXPECT_EQ(ResolveName("PLAIN"), "plain");
  EXPECT_EQ(ResolveDirectory(""), "");
  EXPECT_EQ(ResolveName("/"), "/");
  ASSERT_EQ(chdir(previous), 0);
}

}  // namespace
