// recflip ended by SIGTERM or SIGHUP in a real terminal while a conversion runs: the terminal is
// left as it was found, with the cursor shown again.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/run_program.h"
#include "tests/e2e/tmux_terminal.h"

namespace {

// The FIFO opened for writing once a reader has it open, polled for at most 10 s; -1 if none came.
int OpenOnceRead(const std::string& fifo) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int fd;
  while ((fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return fd;
}

struct ClosedAtEnd {
  int fd;
  ~ClosedAtEnd() {
    if (fd >= 0) close(fd);
  }
};

class TerminationDuringRunTest : public testing::TestWithParam<int> {};

TEST_P(TerminationDuringRunTest, LeavesTheTerminalAsItWas) {
  const int signal_number = GetParam();
  const std::string directory = ScratchDirectory();
  const std::string fifo = directory + "/DIR.ASC";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  TmuxTerminal terminal(
      {.args = {"-C:2", "-D:DIR.LST", "-A:DIR.ASC"}, .directory = directory, .gated = true});
  const std::string modes = terminal.TerminalModes();  // before the program starts
  terminal.Start();
  // Held open without a byte written, the FIFO keeps the program in its counting pass.
  const ClosedAtEnd writer{OpenOnceRead(fifo)};
  ASSERT_GE(writer.fd, 0) << "the program never opened its ASCII file";
  ASSERT_TRUE(terminal.AwaitText("Converting DIR.ASC"));
  ASSERT_FALSE(terminal.Cursor().visible) << "the cursor is not hidden while the program runs";
  const std::vector<std::string> screen = terminal.Capture();

  const int program = terminal.ProgramId();
  ASSERT_GT(program, 0);
  ASSERT_EQ(kill(program, signal_number), 0);
  ASSERT_EQ(terminal.AwaitExit(), 128 + signal_number);
  EXPECT_TRUE(terminal.Cursor().visible);
  EXPECT_EQ(terminal.TerminalModes(), modes);
  // Nothing cleared: every row still begins with what it showed (the wrapper's shell reports
  // the signal right behind the progress line, where the cursor stood).
  const std::vector<std::string> after = terminal.Capture();
  ASSERT_EQ(after.size(), screen.size());
  for (size_t row = 0; row < screen.size(); ++row) {
    EXPECT_TRUE(after[row].starts_with(screen[row])) << "row " << row + 1 << ": " << after[row];
  }
  EXPECT_FALSE(PathExists(directory + "/DIR.LST"));
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationDuringRunTest, testing::Values(SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

}  // namespace
