#include "platform/file_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/letters.h"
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

// Names below a scratch directory, typed as a user would and held in upper case as the program
// holds them: the scratch directory's own path (mixed case) is found as typed.
class LookUpTest : public testing::Test {
 protected:
  void SetUp() override {
    root = ScratchDirectory();
    mkdir((root + "/sub").c_str(), 0755);
    WriteFileBytes(root + "/sub/dir.lst", "x");
    WriteFileBytes(root + "/plain", "x");
  }
  // What a lookup of root/typed finds, afresh.
  FoundName LookUp(const std::string& typed) {
    ForgetNames();
    const std::string name = root + "/" + typed;
    return LookUpName({UpperCased(name), name});
  }
  std::string root;
};

struct LookUpCase {
  std::string typed;
  const char* path;  // below root; nullptr: a directory of the name matches nothing
  bool last_found;
  int error = 0;
};

void PrintTo(const LookUpCase& c, std::ostream* os) { *os << c.typed; }

class LookUpTableTest : public LookUpTest, public testing::WithParamInterface<LookUpCase> {};

TEST_P(LookUpTableTest, FindsEachComponentOrTellsWhy) {
  const LookUpCase& c = GetParam();
  const FoundName found = LookUp(c.typed);
  EXPECT_EQ(found.error, c.error);
  if (c.error != 0) return;
  EXPECT_EQ(found.directories_found, c.path != nullptr);
  if (c.path == nullptr) return;
  EXPECT_EQ(found.path, root + "/" + c.path);
  EXPECT_EQ(found.path.substr(found.last), found.path.substr(found.path.rfind('/') + 1));
  EXPECT_EQ(found.last_found, c.last_found);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LookUpTableTest,
    testing::Values(
        LookUpCase{"sub/dir.lst", "sub/dir.lst", true},
        LookUpCase{"SUB/DIR.LST", "sub/dir.lst", true},
        LookUpCase{"Sub/Dir.Lst", "sub/dir.lst", true},
        // A last component that matches nothing stays upper-case, for a new file.
        LookUpCase{"sub/new.asc", "sub/NEW.ASC", false},
        // Only letters fold: "dir_lst" is not "dir.lst".
        LookUpCase{"SUB/dir_lst", "sub/DIR_LST", false},
        LookUpCase{"sub/./../Sub//dir.lst", "sub/./../sub//dir.lst", true},
        LookUpCase{"Sub/", "sub/", true},
        LookUpCase{"nodir/x.asc", nullptr, false},
        LookUpCase{"sub/nodir/x", nullptr, false},
        // A file as a directory, a component too long: the lookup tells the system's reason.
        LookUpCase{"plain/x/y", "", false, ENOTDIR},
        LookUpCase{std::string(300, 'a') + "/x", "", false, ENAMETOOLONG}));

struct PrecedenceCase {
  std::vector<std::string> entries;  // files in root; "d/" a directory holding a file "x"
  std::string typed;
  std::string found;
};

void PrintTo(const PrecedenceCase& c, std::ostream* os) { *os << c.typed; }

class PrecedenceTest : public LookUpTest, public testing::WithParamInterface<PrecedenceCase> {};

TEST_P(PrecedenceTest, UpperCaseThenAsTypedThenTheFirstInByteOrder) {
  const PrecedenceCase& c = GetParam();
  const std::string directory = root + "/case";
  mkdir(directory.c_str(), 0755);
  for (const std::string& entry : c.entries) {
    if (entry.ends_with('/')) {
      mkdir((directory + "/" + entry).c_str(), 0755);
      WriteFileBytes(directory + "/" + entry + "x", "x");
    } else {
      WriteFileBytes(directory + "/" + entry, "x");
    }
  }
  const FoundName found = LookUp("case/" + c.typed);
  EXPECT_EQ(found.path, directory + "/" + c.found);
  EXPECT_TRUE(found.last_found);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PrecedenceTest,
    testing::Values(
        // As typed wins over a case variant that sorts first...
        PrecedenceCase{{"Dir.lst", "dir.lst"}, "dir.lst", "dir.lst"},
        PrecedenceCase{{"Data/", "data/"}, "data/x", "data/x"},
        // ...and the upper-case entry over the one as typed.
        PrecedenceCase{{"DIR.LST", "dir.lst"}, "dir.lst", "DIR.LST"},
        // Neither there: "dIr.lst" < "diR.lst" < "dir.lst" in byte order.
        PrecedenceCase{{"dir.lst", "diR.lst", "dIr.lst"}, "DiR.lsT", "dIr.lst"}));

// The twin rule, in a directory sh/ of the scratch directory. Entries get another user (65534)
// as their owner, so the tests need root.
struct TwinCase {
  std::string name;
  mode_t mode = 01777;                // sh/'s permissions
  bool others_directory = false;      // sh/ belongs to the other user
  std::vector<std::string> mine = {};    // entries of the running user ("d/" a directory)
  std::vector<std::string> others = {};  // entries of the other user
  std::vector<std::string> linked = {};  // files of mine that get a second link, outside sh/
  std::string typed;
  bool planted;
  std::string reached = "";  // the path found below sh/, checked where given
};

void PrintTo(const TwinCase& c, std::ostream* os) { *os << c.name; }

class TwinRuleTest : public LookUpTest, public testing::WithParamInterface<TwinCase> {};

TEST_P(TwinRuleTest, AnotherSpellingReachesOnlyTheUsersOrTheDirectoryOwnersEntries) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to give entries to another user";
  const TwinCase& c = GetParam();
  const std::string shared = root + "/sh";
  ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
  const auto make = [&](const std::string& entry, uid_t owner) {
    const std::string path = shared + "/" + entry;
    if (entry.ends_with('/')) {
      ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
      WriteFileBytes(path + "x", "x");
    } else {
      WriteFileBytes(path, "x");
    }
    ASSERT_EQ(chown(path.c_str(), owner, owner), 0);
  };
  for (const std::string& entry : c.mine) make(entry, 0);
  for (const std::string& entry : c.others) make(entry, 65534);
  for (const std::string& entry : c.linked) {
    ASSERT_EQ(link((shared + "/" + entry).c_str(), (root + "/" + entry).c_str()), 0);
  }
  ASSERT_EQ(chown(shared.c_str(), c.others_directory ? 65534 : 0, 0), 0);
  ASSERT_EQ(chmod(shared.c_str(), c.mode), 0);
  const FoundName found = LookUp("sh/" + c.typed);
  EXPECT_EQ(found.error, 0);
  EXPECT_EQ(found.planted, c.planted) << found.path;
  if (!c.reached.empty()) {
    EXPECT_EQ(found.path, shared + "/" + c.reached);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TwinRuleTest,
    testing::Values(
        TwinCase{.name = "CapitalsTwinOfAnother", .others = {"OUT.ASC"}, .typed = "out.asc",
                 .planted = true},
        // A refused twin in capitals gives way to the name as typed beside it.
        TwinCase{.name = "CapitalsTwinBesideTheNameAsTyped", .mine = {"out.asc"},
                 .others = {"OUT.ASC"}, .typed = "out.asc", .planted = false,
                 .reached = "out.asc"},
        TwinCase{.name = "ListedTwinOfAnother", .others = {"Out.asc"}, .typed = "OUT.asc",
                 .planted = true},
        TwinCase{.name = "CapitalsDirectoryOfAnother", .others = {"MYDIR/"}, .typed = "mydir/x",
                 .planted = true},
        TwinCase{.name = "CapitalsDirectoryBesideTheOneAsTyped", .mine = {"mydir/"},
                 .others = {"MYDIR/"}, .typed = "mydir/x", .planted = false,
                 .reached = "mydir/x"},
        TwinCase{.name = "ListedDirectoryOfAnother", .others = {"MyDir/"}, .typed = "mydir/x",
                 .planted = true},
        TwinCase{.name = "GroupWritable", .mode = 01770, .others = {"OUT.ASC"},
                 .typed = "out.asc", .planted = true},
        TwinCase{.name = "HardLinkedTwin", .mine = {"Out.asc"}, .linked = {"Out.asc"},
                 .typed = "out.asc", .planted = true},
        // What the user typed, and the twins of the user and of the directory's owner.
        TwinCase{.name = "AsTypedOfAnother", .others = {"OUT.ASC"}, .typed = "OUT.ASC",
                 .planted = false},
        TwinCase{.name = "HardLinkedAsTyped", .mine = {"out.asc"}, .linked = {"out.asc"},
                 .typed = "out.asc", .planted = false},
        TwinCase{.name = "OwnTwin", .mine = {"Out.asc", "MyDir/"}, .typed = "mydir/../out.asc",
                 .planted = false},
        TwinCase{.name = "DirectoryOwnersTwin", .others_directory = true, .others = {"Out.asc"},
                 .typed = "out.asc", .planted = false},
        // Where others cannot write, or can remove any entry anyway, a twin is as good as any.
        TwinCase{.name = "NotWritableByOthers", .mode = 01755, .others = {"OUT.ASC"},
                 .typed = "out.asc", .planted = false},
        TwinCase{.name = "NotSticky", .mode = 0777, .others = {"OUT.ASC"}, .typed = "out.asc",
                 .planted = false}),
    [](const testing::TestParamInfo<TwinCase>& info) { return info.param.name; });

// How many descriptors the process has open.
size_t OpenDescriptors() {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

TEST_F(LookUpTest, WalksADeepNameOnceAndLeavesNoDirectoryOpen) {
  // 300 levels, each found only without regard to case.
  std::string deep = "d";
  ASSERT_EQ(mkdir((root + "/" + deep).c_str(), 0755), 0);
  for (int level = 1; level < 300; ++level) {
    deep += "/d";
    ASSERT_EQ(mkdir((root + "/" + deep).c_str(), 0755), 0);
  }
  WriteFileBytes(root + "/" + deep + "/dir.lst", "x");
  const std::string asked = UpperCased(deep);
  const size_t before = OpenDescriptors();
  EXPECT_EQ(LookUp(asked + "/DIR.LST").path, root + "/" + deep + "/dir.lst");
  EXPECT_EQ(LookUp(asked + "/NEW.ASC").path, root + "/" + deep + "/NEW.ASC");
  EXPECT_FALSE(LookUp(asked + "/NODIR/").directories_found);
  EXPECT_EQ(LookUp(asked + "/DIR.LST/X").error, ENOTDIR);
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(LookUpTest, LooksARelativeNameUpFromTheCurrentDirectory) {
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(root.c_str()), 0);
  ForgetNames();
  EXPECT_EQ(LookUpName({"SUB/DIR.LST", "sub/dir.lst"}).path, "sub/dir.lst");
  EXPECT_EQ(LookUpName({"PLAIN", "plain"}).path, "plain");
  EXPECT_EQ(LookUpName({"", ""}).path, "");
  EXPECT_EQ(LookUpName({"/", "/"}).path, "/");
  ForgetNames();
  ASSERT_EQ(chdir(previous), 0);
}

}  // namespace
