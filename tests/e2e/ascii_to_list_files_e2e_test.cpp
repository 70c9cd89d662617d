// recflip -C:2 on list files that are hard to write and texts that change under it.
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/ascii_lines.h"
#include "tests/e2e/fifo_feeder.h"
#include "tests/e2e/run_program.h"
#include "tests/fatal_report.h"

namespace {

constexpr int64_t kRecord = 96;

RunResult ConvertToList(const std::string& directory) {
  return RunRecflip({"-C:2", "-D:DIR.LST", "-A:DIR.ASC"}, {.directory = directory});
}

bool WritingIsRefused(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR);
  if (fd < 0) return true;
  close(fd);
  return false;
}

// Sets or clears the immutable flag, which refuses writing even to root.
bool SetImmutable(const std::string& path, bool on) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  close(fd);
  return done;
}

// Undoes a change to the scratch files however the test ends, so that they can be removed.
struct AtEnd {
  std::function<void()> undo;
  ~AtEnd() { undo(); }
};

TEST(ListFileAccessTest, AListFileThatMayNotBeWrittenStaysUntouched) {
  const std::string directory = ScratchDirectory();
  const std::string list = directory + "/DIR.LST";
  const std::string old = NumberedRecord(7) + "tail";
  WriteFileBytes(list, old);
  WriteFileBytes(directory + "/DIR.ASC", NumberedText(1, 2));
  // Permission bits refuse an ordinary user; root is refused only by the immutable flag.
  chmod(list.c_str(), 0444);
  const bool immutable = !WritingIsRefused(list) && SetImmutable(list, true);
  const AtEnd mutable_again{[&] {
    if (immutable) SetImmutable(list, false);
  }};
  if (!WritingIsRefused(list)) {
    GTEST_SKIP() << "needs a user other than root, or root with the right to set the immutable "
                    "flag (CAP_LINUX_IMMUTABLE), to make a file unwritable";
  }

  const RunResult run = ConvertToList(directory);
  EXPECT_EQ(run.exit_status, 255);
  EXPECT_EQ(FatalMessage(run.output), "Path/File access error") << run.output;
  EXPECT_EQ(ReadFileBytes(list), old);
}

TEST(ListFileAccessTest, AListFileOver2GiBGetsItsRecordsBehindTheLastOne) {
  const std::string directory = ScratchDirectory();
  const std::string list = directory + "/DIR.LST";
  // Just over 2 GiB, all of it a hole: 22,369,622 records.
  const int64_t existing = 22369622;
  const int64_t size = existing * kRecord;
  ASSERT_GT(size, int64_t{1} << 31);
  WriteFileBytes(list, "");
  const AtEnd remove{[&] { std::filesystem::remove(list); }};
  std::filesystem::resize_file(list, static_cast<uintmax_t>(size));
  WriteFileBytes(directory + "/DIR.ASC", NumberedText(1, 3));

  const RunResult run = ConvertToList(directory);
  EXPECT_EQ(run.exit_status, 0) << run.output;
  EXPECT_EQ(std::filesystem::file_size(list), static_cast<uintmax_t>(size + 3 * kRecord));
  std::string tail(3 * kRecord + 1, '\x55');
  const int fd = open(list.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(pread(fd, tail.data(), tail.size(), size - 1), static_cast<ssize_t>(tail.size()));
  close(fd);
  // The last old byte is still the hole's 00h.
  EXPECT_EQ(tail, std::string(1, '\0') + NumberedRecord(1) + NumberedRecord(2) + NumberedRecord(3));
}

TEST(ListFileAccessTest, ADiskThatFillsUpKeepsTheRecordsWrittenBeforeIt) {
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/DIR.ASC", NumberedText(1, 3));
  // A file size limit, with SIGXFSZ ignored, lets the third record's write store 58 bytes and
  // fail on the rest with EFBIG; the child inherits both.
  rlimit previous;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  const sighandler_t handler = signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{2 * kRecord + 58, previous.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const RunResult run = ConvertToList(directory);
  setrlimit(RLIMIT_FSIZE, &previous);
  signal(SIGXFSZ, handler);
  EXPECT_EQ(run.exit_status, 255);
  EXPECT_EQ(FatalMessage(run.output), "Disk full") << run.output;
  EXPECT_EQ(ReadFileBytes(directory + "/DIR.LST"),
            NumberedRecord(1) + NumberedRecord(2) + NumberedRecord(3).substr(0, 58));
}

struct ChangedTextCase {
  std::string name;
  int second_lines;
  std::string message;  // empty: the run finishes
};

void PrintTo(const ChangedTextCase& c, std::ostream* out) { *out << c.name; }

class ChangedTextTest : public testing::TestWithParam<ChangedTextCase> {};

TEST_P(ChangedTextTest, TheReadingPassReadsAsManyLinesAsWereCounted) {
  const std::string directory = ScratchDirectory();
  const std::string fifo = directory + "/DIR.ASC";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::atomic<bool> stop = false;
  // One text for the counting pass, another for the reading pass.
  std::thread feeder(FeedFifo, fifo,
                     std::vector<std::string>{NumberedText(1, 3),
                                              NumberedText(11, 10 + GetParam().second_lines)},
                     nullptr, std::cref(stop));
  const AtEnd join{[&] {
    stop = true;
    feeder.join();
  }};
  const RunResult run = ConvertToList(directory);

  if (GetParam().message.empty()) {
    EXPECT_EQ(run.exit_status, 0) << run.output;
    EXPECT_EQ(ReadFileBytes(directory + "/DIR.LST"),
              NumberedRecord(11) + NumberedRecord(12) + NumberedRecord(13));
  } else {
    EXPECT_EQ(run.exit_status, 255);
    EXPECT_EQ(FatalMessage(run.output), GetParam().message) << run.output;
    EXPECT_FALSE(PathExists(directory + "/DIR.LST"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fifo, ChangedTextTest,
    testing::Values(ChangedTextCase{"FewerLines", 2, "Input past end of file"},
                    ChangedTextCase{"MoreLines", 5, ""}),
    [](const testing::TestParamInfo<ChangedTextCase>& info) { return info.param.name; });

}  // namespace
