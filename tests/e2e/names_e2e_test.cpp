// File names end to end: a name typed as it is spelt on disk, a directory that may be entered but
// not listed, and how often a run lists a directory (counted, and made to fail, with strace).
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/letters.h"
#include "tests/e2e/ascii_lines.h"
#include "tests/e2e/own_lines.h"
#include "tests/e2e/run_program.h"
#include "tests/fatal_report.h"

namespace {

std::string Records(int first, int last) {
  std::string records;
  for (int k = first; k <= last; ++k) records += NumberedRecord(k);
  return records;
}

bool NotFoundShown(const RunResult& run, const std::string& name) {
  std::string output = run.output;
  std::erase(output, '\r');
  std::erase(output, '\n');
  return output.find(name + " not found") != std::string::npos;
}

// What a run must end with: finished, the not-found screen, or a fatal report's message.
const std::string kFinished = "(no report)";
const std::string kNotFound = "not found";

// --- New files ------------------------------------------------------------------------------

struct NewFileCase {
  std::string name;
  std::vector<std::string> args;  // run beside l2.lst and l2.asc
  std::string created;            // the one file that the run adds
  std::string bytes;
};

void PrintTo(const NewFileCase& c, std::ostream* out) { *out << c.name; }

class NewFileTest : public testing::TestWithParam<NewFileCase> {};

// A new target is called by its last component as typed with a-z made capitals, also where that
// holds characters that the screens' code page lacks and shows as '?' (which is no wildcard).
TEST_P(NewFileTest, TakesTheNameAsTypedInCapitals) {
  const NewFileCase& c = GetParam();
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/l2.lst", Records(1, 2));
  WriteFileBytes(directory + "/l2.asc", NumberedText(3, 4));
  std::map<std::string, std::string> expected = DirectoryTree(directory);
  expected[c.created] = c.bytes;
  const RunResult run = RunRecflip(c.args, {.directory = directory});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(FatalMessage(run.output), kFinished) << run.output;
  EXPECT_EQ(DirectoryTree(directory), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NewFileTest,
    testing::Values(
        NewFileCase{"Cyrillic", {"-c:1", "-d:l2.lst", "-a:\u043C\u0438\u0440.asc"},
                    "\u043C\u0438\u0440.ASC", NumberedText(1, 2)},
        NewFileCase{"BeyondTheBasicPlane",
                    {"-c:2", "-d:\u65E5\u672C\U0001F600.lst", "-a:l2.asc"},
                    "\u65E5\u672C\U0001F600.LST", Records(3, 4)},
        // A letter of the code page beyond a-z stays as it is.
        NewFileCase{"Accented", {"-c:1", "-d:l2.lst", "-a:caf\u00E9.asc"}, "CAF\u00E9.ASC",
                    NumberedText(1, 2)}),
    [](const testing::TestParamInfo<NewFileCase>& info) { return info.param.name; });

// --- A drop box: a directory that its users may enter and write but not list ---------------

struct DropBoxCase {
  std::string name;
  std::vector<std::string> args;
  std::string end;      // kFinished, kNotFound or a report's message
  std::string changed = "";  // the file that a finished run writes, below the scratch directory
  std::string bytes = "";    // what it then holds
};

void PrintTo(const DropBoxCase& c, std::ostream* out) { *out << c.name; }

class DropBoxTest : public testing::TestWithParam<DropBoxCase> {};

// Run as an ordinary user: root may list any directory. box/ holds dst.lst, out.asc and in.asc;
// src.lst and src.asc stand beside it.
TEST_P(DropBoxTest, TakesOnlyTheNameAsSpelt) {
  const DropBoxCase& c = GetParam();
  const std::string directory = ScratchDirectory();
  chmod(directory.c_str(), 0777);
  const std::string unreachable = OrdinaryUserCannotReach({RecflipBinary(), directory});
  if (!unreachable.empty()) GTEST_SKIP() << unreachable;
  const std::string box = directory + "/box";
  mkdir(box.c_str(), 0777);
  WriteFileBytes(box + "/dst.lst", Records(1, 2));
  WriteFileBytes(box + "/out.asc", "old");
  WriteFileBytes(box + "/in.asc", NumberedText(7, 8));
  for (const char* file : {"/dst.lst", "/out.asc"}) chmod((box + file).c_str(), 0666);
  WriteFileBytes(directory + "/src.lst", Records(5, 6));
  WriteFileBytes(directory + "/src.asc", NumberedText(3, 4));
  // Its owner may not list it either when the tests do not run as root.
  chmod(box.c_str(), geteuid() == 0 ? 0733 : 0333);
  std::map<std::string, std::string> expected = DirectoryTree(directory);
  if (c.end == kFinished) expected[c.changed] = c.bytes;

  const RunResult run =
      RunRecflip(c.args, {.directory = directory, .prepare = BecomeOrdinaryUser});
  if (c.end == kNotFound) {
    const std::string name = UpperCased(c.args[2].substr(3));
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_TRUE(NotFoundShown(run, name)) << run.output;
    EXPECT_EQ(run.errors, NotFoundLine(c.args[2].substr(3)));  // as typed
  } else if (c.end == kFinished) {
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(FatalMessage(run.output), kFinished) << run.output;
    EXPECT_EQ(run.errors, "");
  } else {
    EXPECT_EQ(run.exit_status, 255);
    EXPECT_EQ(FatalMessage(run.output), c.end) << run.output;
    EXPECT_EQ(ErrorLineMessage(run.errors), c.end) << run.errors;
  }
  EXPECT_EQ(DirectoryTree(directory), expected);
}

INSTANTIATE_TEST_SUITE_P(
    BothModes, DropBoxTest,
    testing::Values(
        DropBoxCase{"ListTargetAsSpelt", {"-c:2", "-d:box/dst.lst", "-a:src.asc"}, kFinished,
                    "box/dst.lst", Records(1, 4)},
        DropBoxCase{"ListTargetInAnotherCase", {"-c:2", "-d:box/Dst.lst", "-a:src.asc"},
                    "Path/File access error"},
        DropBoxCase{"AsciiTargetAsSpelt", {"-c:1", "-d:src.lst", "-a:box/out.asc"}, kFinished,
                    "box/out.asc", NumberedText(5, 6)},
        DropBoxCase{"AsciiTargetInAnotherCase", {"-c:1", "-d:src.lst", "-a:box/OUT.asc"},
                    "Path/File access error"},
        DropBoxCase{"ListSourceAsSpelt", {"-c:1", "-a:new.asc", "-d:box/dst.lst"}, kFinished,
                    "NEW.ASC", NumberedText(1, 2)},
        // A source that the probe cannot find is not there for it: the not-found screen.
        DropBoxCase{"ListSourceInAnotherCase", {"-c:1", "-a:new.asc", "-d:box/DST.lst"},
                    kNotFound},
        DropBoxCase{"AsciiSourceAsSpelt", {"-c:2", "-d:new.lst", "-a:box/in.asc"}, kFinished,
                    "NEW.LST", Records(7, 8)},
        DropBoxCase{"AsciiSourceInAnotherCase", {"-c:2", "-d:new.lst", "-a:box/In.asc"},
                    kNotFound}),
    [](const testing::TestParamInfo<DropBoxCase>& info) { return info.param.name; });

// --- Listings, counted and made to fail by strace -------------------------------------------

// The path of strace when it is installed and may trace here; "" otherwise.
const std::string& Strace() {
  static const std::string strace = [] {
    for (const char* path : {"/usr/bin/strace", "/bin/strace"}) {
      const std::string command = std::string(path) + " -o /dev/null true 2>/dev/null";
      if (access(path, X_OK) == 0 && std::system(command.c_str()) == 0) return std::string(path);
    }
    return std::string();
  }();
  return strace;
}

#define SKIP_WITHOUT_STRACE()                                                           \
  if (Strace().empty()) {                                                               \
    GTEST_SKIP() << "strace is not installed or may not trace here (ptrace refused)"; \
  }

// A sanitizer build's leak check cannot run under ptrace.
const std::vector<std::string> kUnderTrace = {"ASAN_OPTIONS=detect_leaks=0"};

// A scratch directory with sub/dir.lst (records 1 and 2) and sub/dir.asc (lines 3 and 4).
std::string Fixture() {
  const std::string directory = ScratchDirectory();
  mkdir((directory + "/sub").c_str(), 0755);
  WriteFileBytes(directory + "/sub/dir.lst", Records(1, 2));
  WriteFileBytes(directory + "/sub/dir.asc", NumberedText(3, 4));
  return directory;
}

struct ListingCase {
  std::string name;
  std::vector<std::string> args;  // "@" stands for the scratch directory's absolute path
  std::map<std::string, int> listed;  // directories below it ("." itself) and their listings
};

void PrintTo(const ListingCase& c, std::ostream* out) { *out << c.name; }

class ListingCountTest : public testing::TestWithParam<ListingCase> {};

TEST_P(ListingCountTest, ListsOnceAndOnlyIfNeeded) {
  SKIP_WITHOUT_STRACE();
  const ListingCase& c = GetParam();
  const std::string directory = Fixture();
  std::vector<std::string> args = c.args;
  for (std::string& arg : args) arg = std::regex_replace(arg, std::regex("@"), directory);
  const std::string trace = ScratchDirectory() + "/trace";
  const RunResult run =
      RunRecflip(args, {.directory = directory,
                        .environment = kUnderTrace,
                        .under = {Strace(), "-f", "-y", "-qq", "-e", "trace=getdents64", "-o",
                                  trace}});
  ASSERT_EQ(run.exit_status, 0) << run.output;
  ASSERT_EQ(FatalMessage(run.output), kFinished);
  // A listing reads its directory to the end: one getdents64 that answers 0 each.
  std::map<std::string, int> listed;
  const std::string text = ReadFileBytes(trace);
  const std::regex end_of_listing("getdents64\\([0-9]+<([^>]*)>, .*\\) = 0\n");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), end_of_listing);
       it != std::sregex_iterator(); ++it) {
    const std::string path = (*it)[1];
    ++listed[path == directory ? "." : std::filesystem::relative(path, directory).string()];
  }
  EXPECT_EQ(listed, c.listed) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ListingCountTest,
    testing::Values(
        ListingCase{"SpeltAsOnDisk", {"-c:1", "-d:sub/dir.lst", "-a:sub/dir.asc"}, {}},
        // The scratch directory's path holds both cases: only the name as typed finds it.
        ListingCase{"LowerCaseAbsolutePath", {"-c:1", "-d:@/sub/dir.lst", "-a:@/sub/dir.asc"}, {}},
        ListingCase{"SpeltAsOnDiskMode2", {"-c:2", "-d:sub/dir.lst", "-a:sub/dir.asc"}, {}},
        // A new file's name must be free in every case: its directory is listed.
        ListingCase{"NewTarget", {"-c:1", "-d:sub/dir.lst", "-a:sub/new.asc"}, {{"sub", 1}}},
        // The probe, the open and the new target beside the source share one listing.
        ListingCase{"OtherCaseSourceNewTarget",
                    {"-c:1", "-d:sub/Dir.lst", "-a:sub/new.asc"}, {{"sub", 1}}},
        // The probe and both opens of the text: every directory once.
        ListingCase{"OtherCaseTextOpenedTwice",
                    {"-c:2", "-d:sub/new.lst", "-a:SUB/DIR.ASC"}, {{".", 1}, {"sub", 1}}}),
    [](const testing::TestParamInfo<ListingCase>& info) { return info.param.name; });

struct InjectionCase {
  std::string name;
  std::vector<std::string> args;  // run in Fixture()
  std::string error;              // the errno that each listing fails with
  std::string end;                // kNotFound or a report's message
};

void PrintTo(const InjectionCase& c, std::ostream* out) { *out << c.name; }

class ListingFailureTest : public testing::TestWithParam<InjectionCase> {};

TEST_P(ListingFailureTest, EndsWithItsErrorAndCreatesNothing) {
  SKIP_WITHOUT_STRACE();
  const InjectionCase& c = GetParam();
  const std::string directory = Fixture();
  const std::map<std::string, std::string> before = DirectoryTree(directory);
  const RunResult run = RunRecflip(
      c.args, {.directory = directory,
               .environment = kUnderTrace,
               .under = {Strace(), "-f", "-o", "/dev/null", "-e", "trace=getdents64", "-e",
                         "inject=getdents64:error=" + c.error}});
  if (c.end == kNotFound) {
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_TRUE(NotFoundShown(run, "SUB/DIR.LST")) << run.output;
  } else {
    EXPECT_EQ(run.exit_status, 255);
    EXPECT_EQ(FatalMessage(run.output), c.end) << run.output;
  }
  EXPECT_EQ(DirectoryTree(directory), before);
}

const std::vector<std::string> kNewText = {"-c:1", "-d:sub/dir.lst", "-a:sub/new.asc"};
const std::vector<std::string> kNewList = {"-c:2", "-d:sub/new.lst", "-a:sub/dir.asc"};
const std::vector<std::string> kSourceInAnotherCase = {"-c:1", "-d:sub/Dir.lst", "-a:sub/new.asc"};

INSTANTIATE_TEST_SUITE_P(
    Errors, ListingFailureTest,
    testing::Values(
        // The listing that a new file's name needs.
        InjectionCase{"NewTextEACCES", kNewText, "EACCES", "Path/File access error"},
        InjectionCase{"NewTextEMFILE", kNewText, "EMFILE", "Too many files"},
        InjectionCase{"NewTextENFILE", kNewText, "ENFILE", "Too many files"},
        InjectionCase{"NewTextENOMEM", kNewText, "ENOMEM", "Out of memory"},
        InjectionCase{"NewTextEIO", kNewText, "EIO", "Device I/O error"},
        InjectionCase{"NewListEACCES", kNewList, "EACCES", "Path/File access error"},
        // The probe's listing: only what stops the run is reported, the rest is "not there".
        InjectionCase{"ProbeEACCES", kSourceInAnotherCase, "EACCES", kNotFound},
        InjectionCase{"ProbeEIO", kSourceInAnotherCase, "EIO", "Device I/O error"},
        InjectionCase{"ProbeEMFILE", kSourceInAnotherCase, "EMFILE", "Too many files"},
        InjectionCase{"ProbeENOMEM", kSourceInAnotherCase, "ENOMEM", "Out of memory"}),
    [](const testing::TestParamInfo<InjectionCase>& info) { return info.param.name; });

TEST(InterruptedLookupTest, RetriesEveryCallOfTheLookupThatIsInterrupted) {
  SKIP_WITHOUT_STRACE();
  const std::string directory = Fixture();
  const std::string trace = ScratchDirectory() + "/trace";
  // Every other call in sub/ is interrupted: looking entries up, opening and listing it.
  const RunResult run = RunRecflip(
      {"-c:1", "-d:SUB/Dir.lst", "-a:sub/new.asc"},
      {.directory = directory,
       .environment = kUnderTrace,
       .under = {Strace(), "-f", "-o", trace, "-P", directory + "/sub", "-e",
                 "inject=newfstatat,openat,getdents64:error=EINTR:when=1+2"}});
  EXPECT_EQ(run.exit_status, 0) << run.output;
  EXPECT_EQ(FatalMessage(run.output), kFinished);
  EXPECT_EQ(ReadFileBytes(directory + "/sub/NEW.ASC"), NumberedText(1, 2));
  const std::string text = ReadFileBytes(trace);
  for (const char* call : {"newfstatat", "openat", "getdents64"}) {
    EXPECT_TRUE(std::regex_search(text, std::regex(std::string("\\b") + call +
                                                   "\\([^\\n]*= -1 EINTR[^\\n]*INJECTED")))
        << call << " was never interrupted:\n" << text;
  }
}

// --- case twins in a shared directory ------------------------------------------------------

// What user nobody plants in the shared directory sh/, given the victim's path: root's file that
// a planted entry points at. Only system calls: it runs in a child of the test.
using Plant = bool (*)(const std::string& shared, const std::string& victim);

struct PlantCase {
  std::string name;
  Plant plant;
  std::vector<std::string> args;  // "@" stands for sh/'s path
  std::string end;                // kFinished, kNotFound or a report's message
  mode_t mode = 01777;            // sh/'s permissions; its group is nobody's
  bool planters_directory = false;  // sh/ belongs to nobody
  std::string written = "";       // the file below sh/ that a finished run writes
};

void PrintTo(const PlantCase& c, std::ostream* out) { *out << c.name; }

bool LinkTo(const std::string& victim, const std::string& path) {
  return symlink(victim.c_str(), path.c_str()) == 0;
}

const std::vector<std::string> kTextInto = {"-c:1", "-d:l2.lst", "-a:@/out.asc"};
const std::vector<std::string> kTextIntoMyDir = {"-c:1", "-d:l2.lst", "-a:@/mydir/out.asc"};

// A scratch directory holding l2.lst and l2.asc (records and lines 1 and 2), root's VICTIM, and
// the shared directory sh/ (mode, its group nobody's; its owner nobody where planters_directory)
// holding root's own mydir/ and Own.asc.
struct SharedFixture {
  std::string directory, shared, victim;
};

SharedFixture MakeShared(mode_t mode, bool planters_directory) {
  SharedFixture f;
  f.directory = ScratchDirectory();
  f.shared = f.directory + "/sh";
  f.victim = f.directory + "/VICTIM";
  EXPECT_EQ(mkdir(f.shared.c_str(), 0700), 0);
  EXPECT_EQ(mkdir((f.shared + "/mydir").c_str(), 0755), 0);  // root's own
  WriteFileBytes(f.shared + "/Own.asc", "old\r\n");
  // World-writable, so that nobody may link it where protected_hardlinks holds.
  WriteFileBytes(f.victim, "root's own bytes\n");
  EXPECT_EQ(chmod(f.victim.c_str(), 0666), 0);
  WriteFileBytes(f.directory + "/l2.lst", NumberedRecords(1, 2));
  WriteFileBytes(f.directory + "/l2.asc", NumberedText(1, 2));
  EXPECT_EQ(chown(f.shared.c_str(), planters_directory ? 65534 : 0, 65534), 0);
  EXPECT_EQ(chmod(f.shared.c_str(), mode), 0);
  return f;
}

// Whether user nobody, in a child, made the plant.
bool PlantedByNobody(Plant plant, const SharedFixture& f) {
  const pid_t planter = fork();
  if (planter < 0) return false;
  if (planter == 0) _exit(BecomeOrdinaryUser() && plant(f.shared, f.victim) ? 0 : 1);
  int status = 0;
  waitpid(planter, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> InShared(std::vector<std::string> args, const std::string& shared) {
  for (std::string& arg : args) arg = std::regex_replace(arg, std::regex("@"), shared);
  return args;
}

#define SKIP_UNLESS_ROOT()                                                       \
  SKIP_UNDER_WINE("Windows names ignore case and have no sticky directories");   \
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to plant entries as another user"

#define SKIP_UNLESS_NOBODY_REACHES(fixture)                                                \
  if (const std::string unreachable = OrdinaryUserCannotReach({(fixture).directory});      \
      !unreachable.empty()) {                                                              \
    GTEST_SKIP() << unreachable;                                                           \
  }

class SharedDirectoryTest : public testing::TestWithParam<PlantCase> {};

// In a sticky directory that others may write, an entry that nobody planted under a spelling of
// root's name other than the one typed is neither written nor read: 75 before anything is
// opened, or "not found" for a source, whatever the kernel's protected_symlinks and
// protected_regular say. A twin of root's own or of the directory's owner is used as ever, and
// so is the name as typed beside a planted twin.
TEST_P(SharedDirectoryTest, NoPlantedEntryIsReached) {
  SKIP_UNLESS_ROOT();
  const PlantCase& c = GetParam();
  const SharedFixture f = MakeShared(c.mode, c.planters_directory);
  SKIP_UNLESS_NOBODY_REACHES(f);
  ASSERT_TRUE(PlantedByNobody(c.plant, f)) << "user nobody could not plant";
  std::map<std::string, std::string> expected = DirectoryTree(f.directory);
  if (!c.written.empty()) expected["sh/" + c.written] = NumberedText(1, 2);

  const std::vector<std::string> args = InShared(c.args, f.shared);
  const RunResult run = RunRecflip(args, {.directory = f.directory});
  if (c.end == kFinished) {
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(FatalMessage(run.output), kFinished) << run.output;
  } else if (c.end == kNotFound) {
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_TRUE(NotFoundShown(run, UpperCased(args[2].substr(3)))) << run.output;
  } else {
    EXPECT_EQ(run.exit_status, 255);
    EXPECT_EQ(FatalMessage(run.output), c.end) << run.output;
    EXPECT_EQ(ErrorLineMessage(run.errors), c.end) << run.errors;
  }
  EXPECT_EQ(ReadFileBytes(f.victim), "root's own bytes\n");
  EXPECT_EQ(DirectoryTree(f.directory), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Plants, SharedDirectoryTest,
    testing::Values(
        PlantCase{"LastComponentInCapitals",
                  [](const std::string& sh, const std::string& victim) {
                    return LinkTo(victim, sh + "/OUT.ASC");
                  },
                  kTextInto, "Path/File access error"},
        // A planted twin in capitals is passed over for the name as typed beside it: a new file
        // goes into root's own mydir/, and root's Own.asc is replaced.
        PlantCase{"DirectoryInCapitalsBesideTheOneAsTyped",
                  [](const std::string& sh, const std::string& victim) {
                    return mkdir((sh + "/MYDIR").c_str(), 0755) == 0 &&
                           LinkTo(victim, sh + "/MYDIR/OUT.ASC");
                  },
                  kTextIntoMyDir, kFinished, 01777, false, "mydir/OUT.ASC"},
        PlantCase{"FileInCapitalsBesideTheOneAsTyped",
                  [](const std::string& sh, const std::string& victim) {
                    return LinkTo(victim, sh + "/OWN.ASC");
                  },
                  {"-c:1", "-d:l2.lst", "-a:@/Own.asc"}, kFinished, 01777, false, "Own.asc"},
        PlantCase{"DirectoryInCapitals",
                  [](const std::string& sh, const std::string& victim) {
                    return mkdir((sh + "/NEWDIR").c_str(), 0755) == 0 &&
                           LinkTo(victim, sh + "/NEWDIR/OUT.ASC");
                  },
                  {"-c:1", "-d:l2.lst", "-a:@/newdir/out.asc"}, "Path/File access error"},
        PlantCase{"DirectoryInAnyCase",
                  [](const std::string& sh, const std::string& victim) {
                    return mkdir((sh + "/MyDir2").c_str(), 0755) == 0 &&
                           LinkTo(victim, sh + "/MyDir2/OUT.ASC");
                  },
                  {"-c:1", "-d:l2.lst", "-a:@/mydir2/out.asc"}, "Path/File access error"},
        PlantCase{"GroupWritable",
                  [](const std::string& sh, const std::string& victim) {
                    return LinkTo(victim, sh + "/OUT.ASC");
                  },
                  kTextInto, "Path/File access error", 01770},
        // Root's own file under a second name of nobody's choosing.
        PlantCase{"HardLinkInAnyCase",
                  [](const std::string& sh, const std::string& victim) {
                    return link(victim.c_str(), (sh + "/Out.asc").c_str()) == 0;
                  },
                  kTextInto, "Path/File access error"},
        PlantCase{"ListTargetInCapitals",
                  [](const std::string& sh, const std::string& victim) {
                    return LinkTo(victim, sh + "/OUT.LST");
                  },
                  {"-c:2", "-d:@/out.lst", "-a:l2.asc"}, "Path/File access error"},
        // A source there is not there for the probe: nothing is read from it.
        PlantCase{"SourceInCapitals",
                  [](const std::string& sh, const std::string&) {
                    const std::string text = NumberedText(3, 4);
                    WriteFileBytes(sh + "/IN.ASC", text);
                    return PathExists(sh + "/IN.ASC");
                  },
                  {"-c:2", "-d:new.lst", "-a:@/in.asc"}, kNotFound},
        // The directory's owner may plant what it likes there, and root its own twins.
        PlantCase{"TheDirectoryOwnersTwin",
                  [](const std::string& sh, const std::string&) {
                    WriteFileBytes(sh + "/OUT.ASC", "old\r\n");
                    return PathExists(sh + "/OUT.ASC");
                  },
                  kTextInto, kFinished, 01777, true, "OUT.ASC"},
        PlantCase{"RootsOwnTwin", [](const std::string&, const std::string&) { return true; },
                  {"-c:1", "-d:l2.lst", "-a:@/own.asc"}, kFinished, 01777, false, "Own.asc"}),
    [](const testing::TestParamInfo<PlantCase>& info) { return info.param.name; });

// --- a name taken between the lookup and the open ------------------------------------------

// Runs recflip (args) in directory under strace, its first open of path held for two seconds;
// once the trace shows that open begun (the lookup done), meanwhile runs and tells whether it
// did what it had to. held is false when the open never began.
RunResult RunWithOpenHeld(const std::vector<std::string>& args, const std::string& directory,
                          const std::string& path, const std::function<bool()>& meanwhile,
                          bool& held) {
  const std::string trace = ScratchDirectory() + "/trace";
  held = false;
  std::thread watcher([&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ReadFileBytes(trace).find("openat(") == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    held = meanwhile();
  });
  const RunResult run = RunRecflip(
      args, {.directory = directory,
             .environment = kUnderTrace,
             .under = {Strace(), "-qq", "-o", trace, "-P", path, "-e", "trace=openat", "-e",
                       "inject=openat:delay_enter=2000000:when=1"}});
  watcher.join();
  return run;
}

struct RaceCase {
  std::string name;
  std::vector<std::string> args;  // "@" stands for sh/'s path
  std::string held;               // the file below sh/ whose open is held
  Plant plant;                    // what nobody does while it is held
  bool planters_directory = false;
};

void PrintTo(const RaceCase& c, std::ostream* out) { *out << c.name; }

class PlantedAtTheOpenTest : public testing::TestWithParam<RaceCase> {};

// What nobody plants after the lookup and before the open is not reached either: a new file is
// made only where the name is still free, and an entry judged by the lookup is opened only if
// it is still that file. 75, and nothing below the scratch directory changes after the plant.
TEST_P(PlantedAtTheOpenTest, IsNotReached) {
  SKIP_UNLESS_ROOT();
  SKIP_WITHOUT_STRACE();
  const RaceCase& c = GetParam();
  const SharedFixture f = MakeShared(01777, c.planters_directory);
  SKIP_UNLESS_NOBODY_REACHES(f);
  std::map<std::string, std::string> planted;
  bool held = false;
  const RunResult run = RunWithOpenHeld(
      InShared(c.args, f.shared), f.directory, f.shared + "/" + c.held,
      [&] {
        const bool done = PlantedByNobody(c.plant, f);
        planted = DirectoryTree(f.directory);
        return done;
      },
      held);
  ASSERT_TRUE(held) << "the open was not held, or nobody could not plant: " << run.output;
  EXPECT_EQ(run.exit_status, 255);
  EXPECT_EQ(FatalMessage(run.output), "Path/File access error") << run.output;
  EXPECT_EQ(ReadFileBytes(f.victim), "root's own bytes\n");
  EXPECT_EQ(DirectoryTree(f.directory), planted);
}

// A file of nobody's own, beside the name that root typed.
bool NobodysFile(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  const std::string bytes = "nobody's own bytes\n";
  const bool written = fd >= 0 && write(fd, bytes.data(), bytes.size()) ==
                                      static_cast<ssize_t>(bytes.size());
  return close(fd) == 0 && written;
}

INSTANTIATE_TEST_SUITE_P(
    Plants, PlantedAtTheOpenTest,
    testing::Values(
        RaceCase{"LinkAsTheNewText", kTextInto, "OUT.ASC",
                 [](const std::string& sh, const std::string& victim) {
                   return LinkTo(victim, sh + "/OUT.ASC");
                 }},
        RaceCase{"LinkAsTheNewList", {"-c:2", "-d:@/out.lst", "-a:l2.asc"}, "OUT.LST",
                 [](const std::string& sh, const std::string& victim) {
                   return LinkTo(victim, sh + "/OUT.LST");
                 }},
        RaceCase{"FileAsTheNewText", kTextInto, "OUT.ASC",
                 [](const std::string& sh, const std::string&) {
                   return NobodysFile(sh + "/OUT.ASC");
                 }},
        // The directory's owner swaps root's own twin, judged fit, for a second link to the
        // victim, which the lookup would have refused.
        RaceCase{"HardLinkInPlaceOfAJudgedTwin", {"-c:1", "-d:l2.lst", "-a:@/own.asc"}, "Own.asc",
                 [](const std::string& sh, const std::string& victim) {
                   return unlink((sh + "/Own.asc").c_str()) == 0 &&
                          link(victim.c_str(), (sh + "/Own.asc").c_str()) == 0;
                 },
                 true}),
    [](const testing::TestParamInfo<RaceCase>& info) { return info.param.name; });

// Two runs that make one new list at once, in an ordinary directory: the one that finds the name
// taken at its open appends to the other's list, after its lock. Every record is kept.
TEST(NewFileTakenAtTheOpenTest, TwoRunsMakingOneListKeepEveryRecord) {
  SKIP_UNDER_WINE("strace holds the launcher's calls there, not the program's");
  SKIP_WITHOUT_STRACE();
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/one.asc", NumberedText(11, 13));
  WriteFileBytes(directory + "/two.asc", NumberedText(21, 22));
  const std::string list = directory + "/NEW.LST";
  RunResult other;
  bool held = false;
  const RunResult run = RunWithOpenHeld(
      {"-c:2", "-d:" + directory + "/new.lst", "-a:one.asc"}, directory, list,
      [&] {
        other = RunRecflip({"-c:2", "-d:new.lst", "-a:two.asc"}, {.directory = directory});
        return other.exit_status == 0;
      },
      held);
  ASSERT_TRUE(held) << "the open was not held, or the other run failed: " << other.output;
  EXPECT_EQ(run.exit_status, 0) << run.output;
  EXPECT_EQ(FatalMessage(run.output), kFinished) << run.output;
  EXPECT_TRUE(ReadFileBytes(list) == NumberedRecords(21, 22) + NumberedRecords(11, 13))
      << "the list holds " << ReadFileBytes(list).size() / 96 << " records, not 2 + 3";
}

}  // namespace
