// recflip among its neighbours: a file-size limit, a parent that ignores the hang-up and
// termination signals (nohup), and other runs, or other programs, that hold its files locked.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/ascii_lines.h"
#include "tests/e2e/fifo_feeder.h"
#include "tests/e2e/run_program.h"
#include "tests/e2e/system_faults.h"
#include "tests/fatal_report.h"

namespace {

// --- a file-size limit ---------------------------------------------------------------------------

struct SizeLimitCase {
  std::string name;
  std::vector<std::string> args;
  std::string target;       // the file written
  std::string old_target;   // its bytes before the run
  std::string left;         // what the run leaves
};

void PrintTo(const SizeLimitCase& c, std::ostream* out) { *out << c.name; }

class FileSizeLimitTest : public testing::TestWithParam<SizeLimitCase> {};

// Under ulimit -f the run reports a full disk: a text longer than the limit is refused before a
// byte of the old one changes (a new one stays empty), and an append is taken back.
TEST_P(FileSizeLimitTest, ReportsDiskFull) {
  SKIP_UNDER_WINE("a file-size limit does not end in a full disk there (SIGXFSZ is not "
                  "ignored, EFBIG becomes another status); SmallDiskTest fills a disk for real");
  const SizeLimitCase& c = GetParam();
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/SRC.LST", NumberedRecords(1, 30));
  WriteFileBytes(directory + "/SRC.ASC", NumberedText(1, 30));
  if (!c.old_target.empty()) WriteFileBytes(directory + "/" + c.target, c.old_target);
  constexpr rlim_t kLimit = 2048;

  const RunResult run = RunRecflip(c.args, {.directory = directory, .prepare = [] {
                                              const rlimit limit{kLimit, kLimit};
                                              return setrlimit(RLIMIT_FSIZE, &limit) == 0;
                                            }});
  EXPECT_EQ(run.signal, 0) << "ended by signal " << run.signal;
  EXPECT_EQ(run.exit_status, 255);
  EXPECT_EQ(FatalMessage(run.output), "Disk full") << run.output;
  EXPECT_EQ(ReadFileBytes(directory + "/" + c.target), c.left);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FileSizeLimitTest,
    testing::Values(SizeLimitCase{"ListToAscii", {"-C:1", "-D:SRC.LST", "-A:OUT.ASC"}, "OUT.ASC",
                                  "", ""},
                    SizeLimitCase{"ListToAsciiOverAnOldText", {"-C:1", "-D:SRC.LST", "-A:OUT.ASC"},
                                  "OUT.ASC", NumberedText(31, 35), NumberedText(31, 35)},
                    SizeLimitCase{"AsciiToList", {"-C:2", "-D:OUT.LST", "-A:SRC.ASC"}, "OUT.LST",
                                  NumberedRecords(31, 35), NumberedRecords(31, 35)}),
    [](const testing::TestParamInfo<SizeLimitCase>& info) { return info.param.name; });

// --- an address-space limit ----------------------------------------------------------------

// Under an address-space limit (ulimit -v) the program runs, or ends with a message: the
// system's loader's, its own start-up message, or a fatal report of memory; never by a signal.
// 3,000 KB, as the manual page says, is enough for the largest conversions, and 6,000 KB where
// the shared C++ runtime is loaded too.
TEST(MemoryLimitTest, EndsWithAMessageOrCompletes) {
  const std::string binary = ReadFileBytes(RecflipBinary());
  if (binary.find("__asan_init") != std::string::npos) {
    GTEST_SKIP() << "a sanitizer build cannot run under an address-space limit";
  }
  if (binary.find(std::string_view(".interp\0", 8)) == std::string::npos) {
    GTEST_SKIP() << "a program with the C library linked in dies in the library's own start-up "
                    "under a tight limit, before it runs";
  }
  const rlim_t enough = binary.find("libstdc++.so") != std::string::npos ? 6000 : 3000;
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/MAX.ASC", NumberedText(1, 661));
  WriteFileBytes(directory + "/MAX.LST", NumberedRecords(1, 661));
  struct Run {
    std::vector<std::string> args;
    std::string target, whole;
  };
  const std::vector<Run> runs = {{{"-C:2", "-D:NEW.LST", "-A:MAX.ASC"}, "NEW.LST", NumberedRecords(1, 661)},
                                 {{"-C:1", "-D:MAX.LST", "-A:NEW.ASC"}, "NEW.ASC", NumberedText(1, 661)}};
  for (const auto& [args, target, whole] : runs) {
    for (rlim_t kilobytes = 2048; kilobytes <= enough + 1096; kilobytes += 8) {
      unlink((directory + "/" + target).c_str());
      const RunResult run = RunRecflip(args, {.directory = directory, .prepare = [kilobytes] {
                                                const rlimit limit{kilobytes * 1024, kilobytes * 1024};
                                                return setrlimit(RLIMIT_AS, &limit) == 0;
                                              }});
      const std::string report = FatalMessage(run.output);
      const bool loader = run.exit_status == 127 && run.output.empty() && !run.errors.empty();
      const bool start_up = run.exit_status == 255 && run.output == "Not enough memory to run RECFLIP\r\n";
      const bool memory = run.exit_status == 255 && (report == "Out of memory" || report == "Out of string space");
      EXPECT_TRUE(run.exit_status == 0 || loader || start_up || memory)
          << args[0] << " under " << kilobytes << " KB: status " << run.exit_status << ", signal "
          << run.signal << ", output " << run.output << ", errors " << run.errors;
      if (kilobytes >= enough) {
        EXPECT_EQ(run.exit_status, 0) << args[0] << " does not run in " << kilobytes << " KB";
        EXPECT_TRUE(ReadFileBytes(directory + "/" + target) == whole) << target;
      }
    }
  }
}

// --- nohup -----------------------------------------------------------------------------------

class IgnoredAtStartTest : public testing::TestWithParam<int> {};

// A parent that ignores the signal (nohup) keeps it ignored: sent while the program waits for its
// text, it changes nothing, and the run completes.
TEST_P(IgnoredAtStartTest, StaysIgnoredAndTheRunCompletes) {
  const int signal_number = GetParam();
  const std::string directory = ScratchDirectory();
  const std::string fifo = directory + "/DIR.ASC";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::atomic<pid_t> program = 0;
  std::atomic<bool> stop = false, sent = false;
  const std::string text = NumberedText(1, 3);
  std::thread feeder(
      FeedFifo, fifo, std::vector<std::string>{text, text},
      [&](int pass) {
        const pid_t pid = pass == 1 ? AwaitStarted(program) : 0;
        if (pid > 0) sent = kill(pid, signal_number) == 0;
      },
      std::cref(stop));
  const RunResult run = RunRecflip({"-C:2", "-D:DIR.LST", "-A:DIR.ASC"},
                                   {.directory = directory,
                                    .timeout_seconds = 10,
                                    .prepare = [signal_number] {
                                      return signal(signal_number, SIG_IGN) != SIG_ERR;
                                    },
                                    .started = [&](pid_t pid) { program = pid; }});
  stop = true;
  feeder.join();
  EXPECT_TRUE(sent);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exit_status, 0) << run.output;
  EXPECT_EQ(ReadFileBytes(directory + "/DIR.LST"), NumberedRecords(1, 3));
}

INSTANTIATE_TEST_SUITE_P(Signals, IgnoredAtStartTest, testing::Values(SIGHUP, SIGTERM),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

// --- locks -----------------------------------------------------------------------------------

// How many lock requests wait for a lock on path (the "->" lines of /proc/locks for its inode).
int Waiting(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return -1;
  std::string inode = ":";  // (one piece at a time: g++ 12 warns wrongly on a + chain here)
  inode += std::to_string(info.st_ino);
  inode += ' ';
  std::istringstream locks(ReadFileBytes("/proc/locks"));
  int waiting = 0;
  for (std::string line; std::getline(locks, line);) {
    if (line.find("->") != std::string::npos && line.find(inode) != std::string::npos) ++waiting;
  }
  return waiting;
}

// Polls, for at most 10 s, until `count` requests wait for path's lock. wine's server tries a
// lock again and again rather than waiting in the kernel, so under wine this is a second in which
// no run (of those counted by ended) ends.
bool AwaitWaiting(const std::string& path, int count, const std::atomic<int>& ended) {
  if (UnderWine()) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    return ended == 0;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Waiting(path) < count) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Two appends to one list that meet for certain: both wait for a lock that the test holds, and
// while they wait the test adds a record of its own. Once it lets go, each run appends behind
// everything written before it took the lock: no record is lost or overwritten.
TEST(LocksTest, TwoAppendsToOneListKeepEveryRecord) {
  const std::string directory = ScratchDirectory();
  const std::string list = directory + "/DIR.LST";
  const std::string old_records = NumberedRecords(1, 4);
  WriteFileBytes(list, old_records);
  WriteFileBytes(directory + "/ONE.ASC", NumberedText(11, 15));
  WriteFileBytes(directory + "/TWO.ASC", NumberedText(21, 23));
  const int held = HoldLocked(list, F_WRLCK);
  ASSERT_GE(held, 0) << "the test could not lock the list";

  RunResult one, two;
  std::atomic<int> ended = 0;
  std::thread first([&] {
    one = RunRecflip({"-C:2", "-D:DIR.LST", "-A:ONE.ASC"}, {.directory = directory});
    ++ended;
  });
  std::thread second([&] {
    two = RunRecflip({"-C:2", "-D:DIR.LST", "-A:TWO.ASC"}, {.directory = directory});
    ++ended;
  });
  const bool both_wait = AwaitWaiting(list, 2, ended);
  const std::string while_waiting = ReadFileBytes(list);
  const std::string own = NumberedRecord(99);
  const bool added = pwrite(held, own.data(), own.size(), static_cast<off_t>(old_records.size())) ==
                     static_cast<ssize_t>(own.size());
  close(held);
  first.join();
  second.join();

  ASSERT_TRUE(both_wait) << "the two runs did not both wait for the lock";
  EXPECT_EQ(while_waiting, old_records) << "a run wrote while the list was locked";
  ASSERT_TRUE(added);
  EXPECT_EQ(one.exit_status, 0) << one.output;
  EXPECT_EQ(two.exit_status, 0) << two.output;
  const std::string before = old_records + own;
  const std::string list_after = ReadFileBytes(list);
  EXPECT_TRUE(list_after == before + NumberedRecords(11, 15) + NumberedRecords(21, 23) ||
              list_after == before + NumberedRecords(21, 23) + NumberedRecords(11, 15))
      << "the list holds " << list_after.size() / 96 << " records, not 4 + 1 + 5 + 3 in order";
}

// A -C:1 whose ASCII file another program holds locked waits: the file keeps its bytes until the
// lock is let go, and then the run replaces them.
TEST(LocksTest, ListToAsciiWaitsForTheTextsLockBeforeEmptyingIt) {
  const std::string directory = ScratchDirectory();
  const std::string text = directory + "/DIR.ASC";
  WriteFileBytes(directory + "/DIR.LST", NumberedRecords(1, 3));
  const std::string old_text = NumberedText(7, 9);
  WriteFileBytes(text, old_text);
  const int held = HoldLocked(text, F_RDLCK);  // a reader of the text
  ASSERT_GE(held, 0) << "the test could not lock the text";

  RunResult run;
  std::atomic<int> done = 0;
  std::thread program([&] {
    run = RunRecflip({"-C:1", "-D:DIR.LST", "-A:DIR.ASC"}, {.directory = directory});
    done = 1;
  });
  const bool waits = AwaitWaiting(text, 1, done);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // a run not waiting would finish
  const std::string while_locked = ReadFileBytes(text);
  const bool ended_early = done != 0;
  close(held);
  program.join();

  ASSERT_TRUE(waits) << "the run did not wait for the lock";
  EXPECT_FALSE(ended_early);
  EXPECT_EQ(while_locked, old_text) << "the text was changed while another program held it";
  EXPECT_EQ(run.exit_status, 0) << run.output;
  EXPECT_EQ(ReadFileBytes(text), NumberedText(1, 3));
}

}  // namespace
