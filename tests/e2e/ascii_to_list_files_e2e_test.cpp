// recflip -C:2 on list files that are hard to write and texts that change under it.
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/ascii_lines.h"
#include "tests/e2e/run_program.h"
#include "tests/e2e/system_faults.h"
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

// The third record's write fails part way: the list is put back as it was, the fragment that the
// first record covered included.
TEST(ListFileAccessTest, AWriteThatFailsPartWayLeavesTheListAsItWas) {
  SKIP_UNDER_WINE("a file-size limit does not end in a full disk there (SIGXFSZ is not "
                  "ignored, EFBIG becomes another status); SmallDiskTest fills a disk for real");
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/DIR.ASC", NumberedText(1, 3));
  const std::string old = NumberedRecord(7) + "tail of a record";
  WriteFileBytes(directory + "/DIR.LST", old);
  // A file size limit, with SIGXFSZ ignored, lets the second new record's write store 58 bytes
  // and fail on the rest with EFBIG; the child inherits both.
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
  EXPECT_EQ(ReadFileBytes(directory + "/DIR.LST"), old);
}

// A -C:1 that replaces the text comes between the two passes of a -C:2 that reads it: every
// lock of the -C:2 from its text's on waits a second before it is taken and a second after, and
// the -C:1 starts while the text's lock is held. The -C:2 reads one text in both passes, never
// the count of one and the lines of another (a second lock of the text between the passes
// would let the -C:1 in), and the -C:1 completes after it with the new text.
TEST(ChangedTextTest, BothPassesReadOneText) {
  SKIP_UNDER_WINE("strace holds the launcher's calls there, not the program's");
  if (!StraceWorks()) GTEST_SKIP() << "strace is not installed or may not trace here";
  const std::string directory = ScratchDirectory();
  const std::vector<std::string> to_list = {"-C:2", "-D:OUT.LST", "-A:A.ASC"};
  WriteFileBytes(directory + "/A.ASC", NumberedText(1, 3));
  WriteFileBytes(directory + "/NEW.LST", NumberedRecords(11, 16));

  // Which fcntl call takes the text's lock, from a run traced beforehand.
  const std::string trace = ScratchDirectory() + "/fcntl.trace";
  // A sanitizer build's leak check cannot run under ptrace.
  const std::vector<std::string> untraced_leaks = {"ASAN_OPTIONS=detect_leaks=0"};
  ASSERT_EQ(RunRecflip(to_list, {.directory = directory,
                                 .environment = untraced_leaks,
                                 .under = Strace({"-o", trace, "-e", "trace=fcntl"})})
                .exit_status,
            0);
  unlink((directory + "/OUT.LST").c_str());
  const std::string calls = ReadFileBytes(trace);
  const size_t lock = calls.find("F_OFD_SETLKW");
  ASSERT_NE(lock, std::string::npos) << calls;
  const auto when = std::count(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(lock), '\n') + 1;

  RunResult held, replacing;
  std::thread reader([&] {
    held = RunRecflip(to_list, {.directory = directory,
                                .environment = untraced_leaks,
                                .under = Strace({"-o", "/dev/null", "-e", "trace=fcntl", "-e",
                                                 "inject=fcntl:delay_enter=1000000:delay_exit=1000000:when=" +
                                                     std::to_string(when) + "+"})});
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  replacing = RunRecflip({"-C:1", "-D:NEW.LST", "-A:A.ASC"}, {.directory = directory});
  reader.join();

  EXPECT_EQ(held.exit_status, 0) << held.output;
  EXPECT_EQ(replacing.exit_status, 0) << replacing.output;
  EXPECT_EQ(ReadFileBytes(directory + "/A.ASC"), NumberedText(11, 16));
  const std::string list = ReadFileBytes(directory + "/OUT.LST");
  EXPECT_EQ(list, NumberedRecords(1, 3)) << "the list holds " << list.size() / 96
                                         << " records, not the 3 of the text it began with";
}

}  // namespace
