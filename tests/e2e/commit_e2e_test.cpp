// The status says what the files hold. Once -C:1 has cut its text to its length, or -C:2 has
// closed its list, the result is in place: a failure of the screens after that loses their text
// only, and a termination signal is held to the exit and dropped, so the run ends with 0 and a
// script that repeats a failed run never appends twice. -C:1 holds the signals from its first
// write of the text to its cut, so the text is the old one or the new one, never a mix.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/ascii_lines.h"
#include "tests/e2e/run_program.h"
#include "tests/e2e/system_faults.h"
#include "tests/fatal_report.h"

namespace {

const std::vector<std::string> kSampleToList = {"-C:2", "-D:OUT.LST", "-A:SAMPLE.ASC"};

// A directory holding the shipped sample text, and the list that it converts to.
struct SampleRun {
  std::string directory = ScratchDirectory();
  std::string list;
  SampleRun() {
    WriteFileBytes(directory + "/SAMPLE.ASC", ReadFileBytes(SourceFile("samples/SAMPLE.ASC")));
    const std::string reference = ScratchDirectory();
    WriteFileBytes(reference + "/SAMPLE.ASC", ReadFileBytes(directory + "/SAMPLE.ASC"));
    EXPECT_EQ(RunRecflip(kSampleToList, {.directory = reference}).exit_status, 0);
    list = ReadFileBytes(reference + "/OUT.LST");
  }
};

// strace with one call of the program failed or held, and the leak check off (no leak check
// under ptrace).
RunOptions Traced(const std::string& directory, const std::string& call,
                  const std::string& injection,
                  const std::function<void(pid_t)>& started = nullptr) {
  return {.directory = directory,
          .environment = {"ASAN_OPTIONS=detect_leaks=0"},
          .started = started,
          .under = Strace({"-o", "/dev/null", "-e", "trace=" + call, "-e",
                           "inject=" + call + ":" + injection})};
}

// SIGTERM to the program that strace started, half a second after it started, while strace
// holds one of its calls.
std::function<void(pid_t)> TerminateHeld(std::atomic<bool>& sent) {
  return [&sent](pid_t strace) {
    const pid_t program = ProgramStartedBy(strace);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    sent = program > 0 && kill(program, SIGTERM) == 0;
  };
}

// The screen's last write, "Conversion complete!", fails with EIO after the list is closed: the
// run ends with 0, and each run appends the records once.
TEST(CommitTest, AFailedScreenWriteAfterTheListIsClosedEndsWithZero) {
  SKIP_UNDER_WINE("strace fails the launcher's calls there, not the program's");
  if (!StraceWorks()) GTEST_SKIP() << "strace is not installed or may not trace here";
  const SampleRun sample;
  for (int run = 1; run <= 2; ++run) {
    const RunResult result =
        RunRecflip(kSampleToList, Traced(sample.directory, "write", "error=EIO:when=2"));
    EXPECT_EQ(result.exit_status, 0) << result.output << result.errors;
    EXPECT_EQ(result.errors, "");
    std::string expected;
    for (int i = 0; i < run; ++i) expected += sample.list;
    EXPECT_TRUE(ReadFileBytes(sample.directory + "/OUT.LST") == expected)
        << "run " << run << ": the list holds "
        << ReadFileBytes(sample.directory + "/OUT.LST").size() << " bytes";
  }
}

// SIGTERM while that last write is held: held itself to the exit, and dropped.
TEST(CommitTest, ATerminationAfterTheListIsClosedIsDropped) {
  SKIP_UNDER_WINE("strace holds the launcher's calls there, not the program's");
  if (!StraceWorks()) GTEST_SKIP() << "strace is not installed or may not trace here";
  const SampleRun sample;
  std::atomic<bool> sent = false;
  const RunResult result = RunRecflip(
      kSampleToList,
      Traced(sample.directory, "write", "delay_enter=1500000:when=2", TerminateHeld(sent)));
  EXPECT_TRUE(sent);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exit_status, 0) << result.output;
  EXPECT_TRUE(ReadFileBytes(sample.directory + "/OUT.LST") == sample.list);
}

// SIGTERM while -C:1's cut is held, a 600-line old text under 9 new lines: the text is the new
// one, whole, and the run completes.
TEST(CommitTest, ATerminationAtTheCutLeavesTheWholeNewText) {
  SKIP_UNDER_WINE("strace holds the launcher's calls there, not the program's");
  if (!StraceWorks()) GTEST_SKIP() << "strace is not installed or may not trace here";
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/DIR.LST", NumberedRecords(1, 9));
  WriteFileBytes(directory + "/DIR.ASC", NumberedText(1001, 1600));
  std::atomic<bool> sent = false;
  const RunResult result =
      RunRecflip({"-C:1", "-D:DIR.LST", "-A:DIR.ASC"},
                 Traced(directory, "ftruncate", "delay_enter=1500000", TerminateHeld(sent)));
  EXPECT_TRUE(sent);
  EXPECT_EQ(result.exit_status, 0) << "signal " << result.signal << ", " << result.output;
  EXPECT_TRUE(ReadFileBytes(directory + "/DIR.ASC") == NumberedText(1, 9))
      << "the text holds " << ReadFileBytes(directory + "/DIR.ASC").size() << " bytes";
}

// A FIFO as -C:2's list, its reader started half a second after the run: the run waits for it,
// and the reader gets every record, in order.
TEST(CommitTest, AFifoListWaitsForItsReaderAndGetsEveryRecord) {
  SKIP_UNDER_WINE("a FIFO is a Linux file");
  const SampleRun sample;
  const std::string fifo = sample.directory + "/OUT.LST";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string got;
  std::atomic<bool> done = false;
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const int fd = open(fifo.c_str(), O_RDONLY);
    char chunk[4096];
    for (ssize_t n; fd >= 0 && (n = read(fd, chunk, sizeof chunk)) > 0;) got.append(chunk, n);
    if (fd >= 0) close(fd);
    done = true;
  });
  const RunResult result = RunRecflip(kSampleToList, {.directory = sample.directory});
  // A run that never opened the FIFO leaves the reader waiting for a writer: this one ends it.
  while (!done) {
    const int release = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (release >= 0) close(release);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  reader.join();
  EXPECT_EQ(result.exit_status, 0) << result.output;
  EXPECT_TRUE(got == sample.list) << "the reader got " << got.size() << " bytes";
}

}  // namespace
