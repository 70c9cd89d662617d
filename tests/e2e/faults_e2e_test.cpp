// recflip meeting faults of the system: no file descriptor left, a read-only file system, a
// full disk, termination in the middle of an append, sources that can be read only once, and
// the break keys' signals while it waits for its text.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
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
  EXPECT_EQ(ErrorLineMessage(fed.run.errors), "Too many files") << fed.run.errors;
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
  const std::string message = UnderWine() ? "Path/File access error" : "Permission denied";
  EXPECT_EQ(FatalMessage(run.output), message) << run.output;
  EXPECT_EQ(ErrorLineMessage(run.errors), message) << run.errors;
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

// --- a full disk ------------------------------------------------------------------------------

// Fills what is left of the disk below directory with a file of its own.
void FillDisk(const std::string& directory) {
  const int fd = open((directory + "/FILLER").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  const std::string block(4096, 'f');
  while (fd >= 0 && write(fd, block.data(), block.size()) > 0) {
  }
  if (fd >= 0) close(fd);
}

struct FullDiskCase {
  std::string name;
  std::map<std::string, std::string> files;
  std::vector<std::string> args;
  std::string target;
  std::string retried;  // -C:2: the list once the run is repeated with room on the disk
};

void PrintTo(const FullDiskCase& c, std::ostream* out) { *out << c.name; }

class FullDiskTest : public testing::TestWithParam<FullDiskCase> {};

// A disk with no room for the run's new bytes: the run reports a full disk and its target is as
// it was, byte for byte; an append repeated once there is room adds each line once.
TEST_P(FullDiskTest, ReportsDiskFullAndLeavesTheTargetAsItWas) {
  const FullDiskCase& c = GetParam();
  const SmallDisk small(64 * 1024);
  if (small.path.empty()) GTEST_SKIP() << "a tmpfs cannot be mounted here (not root, or a sandbox)";
  const std::string& disk = small.path;
  for (const auto& [name, bytes] : c.files) WriteFileBytes(disk + "/" + name, bytes);
  FillDisk(disk);

  const RunResult run = RunRecflip(c.args, {.directory = disk});
  EXPECT_EQ(run.exit_status, 255);
  EXPECT_EQ(FatalMessage(run.output), "Disk full") << run.output;
  // wine reserves no space (FileAllocationInfo is not implemented), so a new text meets the full
  // disk only as it writes over the old bytes.
  if (UnderWine() && c.args[0] == "-C:1") return;
  EXPECT_TRUE(ReadFileBytes(disk + "/" + c.target) == c.files.at(c.target)) << c.target << " changed";
  if (c.retried.empty()) return;
  unlink((disk + "/FILLER").c_str());
  const RunResult retry = RunRecflip(c.args, {.directory = disk});
  EXPECT_EQ(retry.exit_status, 0) << retry.output;
  EXPECT_TRUE(ReadFileBytes(disk + "/" + c.target) == c.retried)
      << "the list holds " << ReadFileBytes(disk + "/" + c.target).size() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FullDiskTest,
    testing::Values(
        FullDiskCase{"ListToItself", {{"X.LST", NumberedRecords(1, 41)}}, {"-C:1", "-D:X.LST", "-A:X.LST"}, "X.LST", ""},
        FullDiskCase{"ListToAnOldText",
                     {{"X.LST", NumberedRecords(1, 41)}, {"X.ASC", NumberedText(1, 5)}},
                     {"-C:1", "-D:X.LST", "-A:X.ASC"}, "X.ASC", ""},
        FullDiskCase{"TextToList",
                     {{"X.LST", NumberedRecords(1, 10) + "frag"}, {"X.ASC", NumberedText(11, 60)}},
                     {"-C:2", "-D:X.LST", "-A:X.ASC"}, "X.LST",
                     NumberedRecords(1, 10) + NumberedRecords(11, 60)}),
    [](const testing::TestParamInfo<FullDiskCase>& info) { return info.param.name; });

// --- termination in the middle of an append --------------------------------------------------

const auto kTerminationSignals = testing::ValuesIn(kEndingSignals);

std::string SignalName(const testing::TestParamInfo<int>& info) {
  return sigabbrev_np(info.param);
}

// Two records and a fragment of 100 bytes, whose last 4 the first new record covers.
std::string ListWithAFragment() { return NumberedRecords(1, 2) + std::string(100, 'f'); }

// A -C:2 of 5 lines onto ListWithAFragment() in directory, its third record's write held two
// seconds by strace, and signal_number sent half a second after the start; ignored: the signal
// is ignored when the program starts, as under nohup.
RunResult RunHeldAppend(const std::string& directory, int signal_number, bool ignored) {
  WriteFileBytes(directory + "/DIR.LST", ListWithAFragment());
  WriteFileBytes(directory + "/DIR.ASC", NumberedText(11, 15));
  std::atomic<bool> sent = false;
  std::atomic<pid_t> signalled = 0;
  const RunResult run = RunRecflip(
      kToList,
      {.directory = directory,
       .environment = {"ASAN_OPTIONS=detect_leaks=0"},  // no leak check under ptrace
       .prepare = [=] { return !ignored || signal(signal_number, SIG_IGN) != SIG_ERR; },
       .started =
           [&](pid_t strace) {
             const pid_t program = ProgramStartedBy(strace);
             signalled = program;
             std::this_thread::sleep_for(std::chrono::milliseconds(500));
             sent = program > 0 && kill(program, signal_number) == 0;
           },
       .under = Strace({"-o", "/dev/null", "-e", "trace=pwrite64", "-e",
                        "inject=pwrite64:delay_enter=2000000:when=3"})});
  EXPECT_TRUE(sent) << "the program, " << signalled << ", was not signalled";
  return run;
}

class HeldAppendTest : public testing::TestWithParam<int> {};

// A termination signal while an append is held in a record's write, with no terminal: the list
// is put back as it was, the fragment's bytes that the first record covered included, and the
// run ends by the signal with no report.
TEST_P(HeldAppendTest, TheSignalPutsTheListBackAsItWas) {
  SKIP_UNDER_WINE("strace holds the launcher's calls there, not the program's, and Windows has no SIGTERM");
  if (!StraceWorks()) GTEST_SKIP() << "strace is not installed or may not trace here";
  const std::string directory = ScratchDirectory();
  const RunResult run = RunHeldAppend(directory, GetParam(), false);
  EXPECT_EQ(run.signal, GetParam()) << "status " << run.exit_status << ", output " << run.output;
  EXPECT_EQ(FatalMessage(run.output), kNoReport);
  EXPECT_TRUE(ReadFileBytes(directory + "/DIR.LST") == ListWithAFragment())
      << "the list holds " << ReadFileBytes(directory + "/DIR.LST").size() << " bytes";
}

// The same signal, ignored when the program started (nohup), stays ignored once the append has
// caught the others: the run completes.
TEST_P(HeldAppendTest, ASignalIgnoredAtStartStaysIgnored) {
  SKIP_UNDER_WINE("strace holds the launcher's calls there, not the program's, and Windows has no SIGTERM");
  if (!StraceWorks()) GTEST_SKIP() << "strace is not installed or may not trace here";
  const std::string directory = ScratchDirectory();
  const RunResult run = RunHeldAppend(directory, GetParam(), true);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exit_status, 0) << run.output;
  EXPECT_EQ(ReadFileBytes(directory + "/DIR.LST").size(), 3 * 96 + 5 * 96u);
}

INSTANTIATE_TEST_SUITE_P(Signals, HeldAppendTest, kTerminationSignals, SignalName);

class HeldReadTest : public testing::TestWithParam<int> {};

// The same signals while the run reads its text from a FIFO, with no strace: the run ends by the
// signal, and the list is as it was.
TEST_P(HeldReadTest, TheRunEndsByTheSignal) {
  SKIP_UNDER_WINE("Windows has no signals");
  signal(SIGPIPE, SIG_IGN);  // the feeder may write on after the program has gone
  const FedRun fed = RunOnFifo(NumberedText(11, 13), ListWithAFragment(),
                               [](pid_t pid) { kill(pid, GetParam()); });
  EXPECT_EQ(fed.run.signal, GetParam()) << "status " << fed.run.exit_status;
  EXPECT_EQ(FatalMessage(fed.run.output), kNoReport);
  EXPECT_TRUE(ReadFileBytes(fed.directory + "/DIR.LST") == ListWithAFragment());
}

INSTANTIATE_TEST_SUITE_P(Signals, HeldReadTest, kTerminationSignals, SignalName);

// --- sources that can be read only once ------------------------------------------------------

// The same bytes from a regular file and from a pipe: the same screens, report and target.
struct OnceCase {
  std::string name;
  int mode;
  std::string source;  // the source's bytes
};

void PrintTo(const OnceCase& c, std::ostream* out) { *out << c.name; }

class ReadOnceTest : public testing::TestWithParam<OnceCase> {};

TEST_P(ReadOnceTest, APipeGivesWhatAFileWithItsBytesGives) {
  SKIP_UNDER_WINE("the source is named /dev/stdin, a Linux device");
  const OnceCase& c = GetParam();
  const std::string from_file = ScratchDirectory(), from_pipe = ScratchDirectory();
  const std::string source = c.mode == 1 ? "SRC.LST" : "SRC.ASC";
  WriteFileBytes(from_file + "/" + source, c.source);
  for (const std::string& directory : {from_file, from_pipe}) WriteFileBytes(directory + "/OUT.LST", NumberedRecord(9));
  const auto args = [&](const std::string& name) {
    return c.mode == 1 ? std::vector<std::string>{"-C:1", "-D:" + name, "-A:OUT.ASC"}
                       : std::vector<std::string>{"-C:2", "-D:OUT.LST", "-A:" + name};
  };
  const RunResult file = RunRecflip(args(source), {.directory = from_file});
  const RunResult piped = RunRecflip(args("/dev/stdin"), {.directory = from_pipe,
                                                          .input = "/dev/stdin",
                                                          .prepare = FeedStandardInput(c.source)});
  EXPECT_EQ(piped.exit_status, file.exit_status) << piped.output;
  EXPECT_EQ(FatalMessage(piped.output), FatalMessage(file.output));
  const std::string target = c.mode == 1 ? "OUT.ASC" : "OUT.LST";
  EXPECT_EQ(PathExists(from_pipe + "/" + target), PathExists(from_file + "/" + target));
  if (PathExists(from_file + "/" + target)) {
    EXPECT_TRUE(ReadFileBytes(from_pipe + "/" + target) == ReadFileBytes(from_file + "/" + target));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ReadOnceTest,
    testing::Values(OnceCase{"Text", 2, NumberedText(1, 40)},
                    OnceCase{"TextOfTheMostLines", 2, NumberedText(1, 661)},
                    OnceCase{"TextOfTooManyLines", 2, NumberedText(1, 662)},
                    OnceCase{"EmptyText", 2, ""},
                    OnceCase{"List", 1, NumberedRecords(1, 40)},
                    OnceCase{"ListWithACountedFragment", 1, NumberedRecords(1, 1) + std::string(48, 'x')},
                    OnceCase{"ListWithAnUncountedFragment", 1, NumberedRecords(1, 2) + std::string(48, 'x')},
                    OnceCase{"ListOfTooManyRecords", 1, NumberedRecords(1, 662)},
                    OnceCase{"EmptyList", 1, ""}),
    [](const testing::TestParamInfo<OnceCase>& info) { return info.param.name; });

// A FIFO with one writer, fed a few bytes at a time: one open, one pass, every line.
TEST(ReadOnceTest, AFifoFedAFewBytesAtATimeIsReadInOnePass) {
  SKIP_UNDER_WINE("a Linux FIFO is no Windows file");
  const std::string directory = ScratchDirectory();
  const std::string fifo = directory + "/DIR.ASC";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string text = NumberedText(1, 20);
  signal(SIGPIPE, SIG_IGN);  // a program that stopped reading must not end the test
  std::thread writer([&] {
    const int fd = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);  // waits for the program
    for (size_t at = 0; fd >= 0 && at < text.size(); at += 5) {
      (void)!write(fd, text.data() + at, std::min<size_t>(5, text.size() - at));
      if (at % 500 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (fd >= 0) close(fd);
  });
  const RunResult run = RunRecflip(kToList, {.directory = directory, .timeout_seconds = 10});
  const int unblock = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // a writer left waiting
  writer.join();
  if (unblock >= 0) close(unblock);
  EXPECT_EQ(run.exit_status, 0) << run.output;
  EXPECT_TRUE(ReadFileBytes(directory + "/DIR.LST") == NumberedRecords(1, 20));
}

}  // namespace
