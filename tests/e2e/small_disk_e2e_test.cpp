// A disk that fills up for real, a tmpfs of 8 KiB: every write meets it, whichever process makes
// it, unlike a file-size limit, which only the program's own writes meet. The run ends with a
// full disk and leaves its target as it was: the new text's space is reserved before the old
// text is touched, or, where the file system cannot reserve (the Windows program under wine, a
// reservation that strace refuses), held against the space free; and an append is taken back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/ascii_lines.h"
#include "tests/e2e/run_program.h"
#include "tests/e2e/system_faults.h"
#include "tests/fatal_report.h"

namespace {

struct SmallDiskCase {
  std::string name;
  std::vector<std::string> args;  // a leading "@" of a value stands for the small disk
  std::string source, source_bytes;  // in the run's directory
  std::string target, old_target;    // on the small disk
  bool cannot_reserve = false;  // the reservation answers EOPNOTSUPP (strace)
};

void PrintTo(const SmallDiskCase& c, std::ostream* out) { *out << c.name; }

class SmallDiskTest : public testing::TestWithParam<SmallDiskCase> {};

TEST_P(SmallDiskTest, EndsWithDiskFullAndLeavesTheTargetAsItWas) {
  const SmallDiskCase& c = GetParam();
  const SmallDisk disk(8192);
  if (disk.path.empty()) GTEST_SKIP() << "a tmpfs cannot be mounted here (not root, or a sandbox)";
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/" + c.source, c.source_bytes);
  WriteFileBytes(disk.path + "/" + c.target, c.old_target);
  std::vector<std::string> args = c.args;
  for (std::string& arg : args) {
    if (arg.size() > 3 && arg[3] == '@') arg.replace(3, 1, disk.path);
  }
  RunOptions options{.directory = directory};
  if (c.cannot_reserve) {
    // wine cannot reserve anyway, and strace would refuse the launcher's call.
    if (UnderWine()) GTEST_SKIP() << "not under wine: the reservation is not made there";
    if (!StraceWorks()) GTEST_SKIP() << "strace is not installed or may not trace here";
    options.environment = {"ASAN_OPTIONS=detect_leaks=0"};  // no leak check under ptrace
    options.under = Strace({"-o", "/dev/null", "-e", "trace=fallocate", "-e",
                            "inject=fallocate:error=EOPNOTSUPP"});
  }
  const RunResult run = RunRecflip(args, options);
  EXPECT_EQ(run.exit_status, 255);
  EXPECT_EQ(FatalMessage(run.output), "Disk full") << run.output;
  const std::string left = ReadFileBytes(disk.path + "/" + c.target);
  EXPECT_TRUE(left == c.old_target) << left.size() << " bytes left";
  EXPECT_EQ(ReadFileBytes(directory + "/" + c.source), c.source_bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SmallDiskTest,
    testing::Values(
        // 100 lines (10,100 bytes) in place of 3.
        SmallDiskCase{"NewText", {"-C:1", "-D:DIR.LST", "-A:@/DIR.ASC"}, "DIR.LST",
                      NumberedRecords(1, 100), "DIR.ASC", NumberedText(1, 3)},
        SmallDiskCase{"NewTextWithoutReservation", {"-C:1", "-D:DIR.LST", "-A:@/DIR.ASC"},
                      "DIR.LST", NumberedRecords(1, 100), "DIR.ASC", NumberedText(1, 3), true},
        // 100 records (9,600 bytes) behind 10.
        SmallDiskCase{"Append", {"-C:2", "-D:@/DIR.LST", "-A:NEW.ASC"}, "NEW.ASC",
                      NumberedText(11, 110), "DIR.LST", NumberedRecords(1, 10)}),
    [](const testing::TestParamInfo<SmallDiskCase>& info) { return info.param.name; });

}  // namespace
