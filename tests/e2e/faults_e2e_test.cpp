// recflip meeting faults of the system: no file descriptor left, a read-only file system, and
// the break keys' signals while it waits for its text.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/ascii_lines.h"
#include "tests/e2e/fifo_feeder.h"
#include "tests/e2e/run_program.h"
#include "tests/fatal_report.h"
#include "tests/e2e/system_faults.h"

namespace {

const std::vector<std::string> kToList = {"-C:2", "-D:DIR.LST", "-A:DIR.ASC"};

// What a directory holds: the name and the bytes of every file.
std::map<std::string, std::string> Contents(const std::string& directory) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    contents[entry.path().filename()] = ReadFileBytes(entry.path());
  }
  return contents;
}

// A FIFO as DIR.ASC, fed a text from a thread of its own, with at_open(pid) called once the
// program has opened it (once: a FIFO is read in one pass).
struct FedRun {
  RunResult run;
  std::string directory;
};

FedRun RunOnFifo(const std::string& text, const std::string& old_list,
                 const std::function<void(pid_t)>& at_open,
                 const std::vector<std::string>& environment = {}) {
  FedRun fed{{}, ScratchDirectory()};
  const std::string fifo = fed.directory + "/DIR.ASC";
  if (mkfifo(fifo.c_str(), 0600) != 0) {
    ADD_FAILURE() << "mkfifo " << fifo;
    return fed;
  }
  if (!old_list.empty()) WriteFileBytes(fed.directory + "/DIR.LST", old_list);
  std::atomic<pid_t> program = 0;
  std::atomic<bool> stop = false;
  std::thread feeder(
      FeedFifo, fifo, std::vector<std::string>{text},
      [&](int) {
        const pid_t pid = AwaitStarted(program);
        if (pid > 0) {
          at_open(pid);
        } else {
          ADD_FAILURE() << "the program's pid never came";
        }
      },
      std::cref(stop));
  try {
    fed.run = RunRecflip(kToList, {.directory = fed.directory,
                                   .timeout_seconds = 10,
                                   .environment = environment,
                                   .started = [&](pid_t pid) { program = pid; }});
  } catch (...) {
    stop = true;
    feeder.join();
    throw;
  }
  stop = true;  // a run that ended early leaves the feeder waiting for a reader
  feeder.join();
  return fed;
}

// The program holds one file at a time, so a limit on descriptors set before it starts would
// stop the dynamic loader as soon as the program's own opens. Lowered while the program has the
// FIFO open, it leaves no descriptor for the next file the program opens.
// The leak check of a sanitized build needs a descriptor of its own at the end, which this fault
// leaves none of.
std::string WithoutLeakCheck() {
  const char* options = std::getenv("ASAN_OPTIONS");
  return std::string("ASAN_OPTIONS=") + (options != nullptr ? options : "") + ":detect_leaks=0";
}

struct TooManyFilesCase {
  std::string name;
  std::string old_list;  // empty: no DIR.LST
};

void PrintTo(const TooManyFilesCase& c, std::ostream* out) { *out << c.name; }

class TooManyFilesTest : public testing::TestWithParam<TooManyFilesCase> {};

TEST_P(TooManyFilesTest, EndsWithTheReportAndLeavesTheListAsItWas) {
  const TooManyFilesCase& c = GetParam();
  std::atomic<bool> lowered = false;
  const auto lower_limit = [&](pid_t pid) {
    const rlimit limit{3, 3};  // 0 to 2 are the standard streams, 3 is the FIFO
    lowered = prlimit(pid, RLIMIT_NOFILE, &limit, nullptr) == 0;
  };
  const FedRun fed = RunOnFifo(NumberedText(1, 3), c.old_list, lower_limit, {WithoutLeakCheck()});
  ASSERT_TRUE(lowered) << "prlimit";
  EXPECT_EQ(fed.run.exit_status, 255);
  EXPECT_EQ(FatalMessage(fed.run.output), "Too many files") << fed.run.output;
  EXPECT_EQ(fed.run.errors, "");
  if (c.old_list.empty()) {
    EXPECT_FALSE(PathExists(fed.directory + "/DIR.LST"));
  } else {
    EXPECT_EQ(ReadFileBytes(fed.directory + "/DIR.LST"), c.old_list);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, TooManyFilesTest,
    // The list file cannot be opened, nor created.
    testing::Values(TooManyFilesCase{"ExistingList", NumberedRecord(7) + "tail"},
                    TooManyFilesCase{"NewList", ""}),
    [](const testing::TestParamInfo<TooManyFilesCase>& info) { return info.param.name; });

TEST(BreakKeysTest, SignalsOfTheBreakKeysWhileTheTextIsReadChangeNothing) {
  std::atomic<int> sent = 0;
  // Sent to the whole process group, as the terminal sends them for Ctrl+C and Ctrl+\.
  const FedRun fed = RunOnFifo(NumberedText(1, 3), "", [&](pid_t pid) {
    sent += kill(-pid, SIGINT) == 0;
    sent += kill(-pid, SIGQUIT) == 0;
  });
  EXPECT_EQ(sent, 2);
  EXPECT_EQ(fed.run.signal, 0);
  EXPECT_EQ(fed.run.exit_status, 0) << fed.run.output;
  EXPECT_EQ(FatalMessage(fed.run.output), kNoReport);
  EXPECT_EQ(ReadFileBytes(fed.directory + "/DIR.LST"),
            NumberedRecord(1) + NumberedRecord(2) + NumberedRecord(3));
}

// The target in a directory that is a read-only file system for the run; the source beside it.
struct ReadOnlyCase {
  std::string name;
  std::vector<std::string> args;
  std::string target;
  bool target_exists;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* out) { *out << c.name; }

class ReadOnlyFileSystemTest : public testing::TestWithParam<ReadOnlyCase> {};

TEST_P(ReadOnlyFileSystemTest, RefusesWithPermissionDenied) {
  if (!ReadOnlyMountsWork()) {
    GTEST_SKIP() << "this machine does not let a child mount a directory read-only in a mount "
                    "namespace of its own (needs root or CAP_SYS_ADMIN, and no sandbox refusing "
                    "unshare or mount)";
  }
  const ReadOnlyCase& c = GetParam();
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/DIR.LST", NumberedRecord(1) + NumberedRecord(2) + "part");
  WriteFileBytes(directory + "/DIR.ASC", NumberedText(1, 2));
  if (!c.target_exists) unlink((directory + "/" + c.target).c_str());
  const std::map<std::string, std::string> before = Contents(directory);

  // The Windows program's files are opened by wine's server, which the run's own mount
  // namespace does not reach: under wine the directory is read-only for everyone meanwhile.
  std::optional<SharedReadOnlyMount> shared;
  if (UnderWine()) {
    shared.emplace(directory);
    ASSERT_TRUE(shared->mounted) << "a read-only bind mount of " << directory;
  }
  const RunResult run = RunRecflip(
      c.args, {.directory = directory, .prepare = UnderWine() ? nullptr : MountReadOnly(directory)});
  EXPECT_EQ(run.exit_status, 255);
  // wine answers a read-only file system with access denied, where Windows says write protected.
  EXPECT_EQ(FatalMessage(run.output), UnderWine() ? "Path/File access error" : "Permission denied")
      << run.output;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(Contents(directory), before);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ReadOnlyFileSystemTest,
    testing::Values(
        ReadOnlyCase{"ExistingAsciiFile", {"-C:1", "-D:DIR.LST", "-A:DIR.ASC"}, "DIR.ASC", true},
        ReadOnlyCase{"NewAsciiFile", {"-C:1", "-D:DIR.LST", "-A:DIR.ASC"}, "DIR.ASC", false},
        ReadOnlyCase{"ExistingList", kToList, "DIR.LST", true},
        ReadOnlyCase{"NewList", kToList, "DIR.LST", false}),
    [](const testing::TestParamInfo<ReadOnlyCase>& info) { return info.param.name; });

}  // namespace
