// recflip in a real terminal that the user stops and continues (Ctrl+Z, fg), types into while a
// conversion runs, or that cannot take escape sequences at all (TERM=dumb); and with its
// standard output closed.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/ascii_lines.h"
#include "tests/e2e/fifo_feeder.h"
#include "tests/e2e/run_program.h"
#include "tests/e2e/system_faults.h"
#include "tests/e2e/tmux_terminal.h"

namespace {

template <typename Done>
bool PollUntil(Done done, std::chrono::milliseconds patience = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

bool EchoIsOff(TmuxTerminal& terminal) {
  return terminal.TerminalModes().find(" -echo ") != std::string::npos;
}

// A -C:2 whose text is a FIFO: the conversion waits in its counting pass until Release(), then
// reads its text (three lines) and completes.
struct HeldConversion {
  std::string directory = ScratchDirectory();
  std::string fifo = directory + "/DIR.ASC";
  std::atomic<bool> opened = false, released = false, stop = false;
  std::thread feeder;

  HeldConversion() {
    if (mkfifo(fifo.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo";
    const std::string text = NumberedText(1, 3);
    feeder = std::thread(
        FeedFifo, fifo, std::vector<std::string>{text, text},
        [this](int pass) {
          if (pass != 1) return;
          opened = true;
          while (!released && !stop) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        },
        std::cref(stop));
  }
  ~HeldConversion() {
    stop = true;
    feeder.join();
  }
  bool AwaitOpened() { return PollUntil([&] { return opened.load(); }); }
  void Release() { released = true; }
  std::string List() { return ReadFileBytes(directory + "/DIR.LST"); }
};

// Ctrl+Z during a conversion: the terminal is as it was found while the program is stopped (the
// cursor shown, echo on); fg sets echo off again and draws the whole screen anew over what the
// shell wrote meanwhile; the conversion then completes and leaves the terminal as it was found.
TEST(StopTest, CtrlZDuringAConversionThenFg) {
  HeldConversion held;
  TmuxTerminal terminal({.args = {"-C:2", "-D:DIR.LST", "-A:DIR.ASC"},
                         .directory = held.directory,
                         .gated = true,
                         .job_control = true});
  const std::string modes = terminal.TerminalModes();
  terminal.Start();
  ASSERT_TRUE(held.AwaitOpened()) << "the program never opened its text";
  ASSERT_TRUE(terminal.AwaitText("Converting DIR.ASC"));
  const std::vector<std::string> screen = terminal.Capture();
  EXPECT_TRUE(EchoIsOff(terminal)) << "echo is on while the screen is drawn";
  EXPECT_FALSE(terminal.Cursor().visible);

  terminal.SendKeys({"C-z"});
  ASSERT_TRUE(terminal.AwaitStopped()) << "Ctrl+Z did not stop the program";
  EXPECT_EQ(terminal.TerminalModes(), modes) << "the stopped program left its modes";
  EXPECT_TRUE(terminal.Cursor().visible) << "the stopped program left the cursor hidden";

  terminal.Resume();
  EXPECT_TRUE(PollUntil([&] { return terminal.Capture() == screen && EchoIsOff(terminal); }))
      << "the screen was not drawn anew, or echo not set off again, after fg";
  EXPECT_FALSE(terminal.Cursor().visible);

  held.Release();
  ASSERT_EQ(terminal.AwaitExit(), 0);
  EXPECT_EQ(terminal.TerminalModes(), modes);
  EXPECT_TRUE(terminal.Cursor().visible);
  EXPECT_EQ(terminal.Capture()[7], "Conversion complete!");
  EXPECT_EQ(held.List(), NumberedRecords(1, 3));
}

// Ctrl+Z while the run waits for a lock that another program holds: fg draws the whole screen
// anew and the run goes on waiting; once the lock is let go it appends and completes.
TEST(StopTest, CtrlZWhileWaitingForALockThenFg) {
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/DIR.ASC", NumberedText(1, 2));
  WriteFileBytes(directory + "/DIR.LST", "");
  const int held = HoldLocked(directory + "/DIR.LST", F_WRLCK);
  ASSERT_GE(held, 0) << "the test could not lock the list";
  TmuxTerminal terminal({.args = {"-C:2", "-D:DIR.LST", "-A:DIR.ASC"},
                         .directory = directory,
                         .gated = true,
                         .job_control = true});
  terminal.Start();
  ASSERT_TRUE(terminal.AwaitText("Converting DIR.ASC"));
  const std::vector<std::string> screen = terminal.Capture();

  terminal.SendKeys({"C-z"});
  ASSERT_TRUE(terminal.AwaitStopped()) << "Ctrl+Z did not stop the program";
  terminal.Resume();
  EXPECT_TRUE(PollUntil([&] { return terminal.Capture() == screen && EchoIsOff(terminal); }))
      << "the screen was not drawn anew after fg";
  EXPECT_FALSE(terminal.AwaitExit(std::chrono::milliseconds(200))) << "the run stopped waiting";

  close(held);
  ASSERT_EQ(terminal.AwaitExit(), 0);
  EXPECT_EQ(terminal.Capture()[7], "Conversion complete!");
  EXPECT_EQ(ReadFileBytes(directory + "/DIR.LST"), NumberedRecords(1, 2));
}

// A stop at the key prompt (kill -TSTP, or SIGTTIN or SIGTTOU as a background job would get;
// Ctrl+Z is a key there): while stopped the terminal is in the modes found, canonical with echo;
// fg puts the prompt's modes back and redraws, and the prompt goes on waiting for its key.
class StopAtThePromptTest : public testing::TestWithParam<int> {};

TEST_P(StopAtThePromptTest, RestoresTheTerminalThenFgGoesOnWaiting) {
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/DIR.LST", NumberedRecord(1));
  TmuxTerminal terminal({.args = {"-C:1", "-D:DIR.LST", "-A:NODIR/OUT.ASC"},
                         .directory = directory,
                         .gated = true,
                         .job_control = true});
  const std::string modes = terminal.TerminalModes();
  terminal.Start();
  ASSERT_TRUE(terminal.AwaitKeyPrompt());
  const std::vector<std::string> screen = terminal.Capture();

  const int program = terminal.ProgramId();
  ASSERT_GT(program, 0);
  ASSERT_EQ(kill(program, GetParam()), 0);
  ASSERT_TRUE(terminal.AwaitStopped()) << "the signal did not stop the program";
  EXPECT_EQ(terminal.TerminalModes(), modes);
  EXPECT_TRUE(terminal.Cursor().visible);

  terminal.Resume();
  EXPECT_TRUE(PollUntil([&] {
    return terminal.Capture() == screen &&
           terminal.TerminalModes().find(" -icanon") != std::string::npos;
  })) << "the prompt's screen or modes were not set again after fg";
  EXPECT_FALSE(terminal.AwaitExit(std::chrono::milliseconds(300))) << "the prompt stopped waiting";

  terminal.SendKeys({"a"});
  ASSERT_EQ(terminal.AwaitExit(), 255);
  EXPECT_EQ(terminal.TerminalModes(), modes);
  EXPECT_TRUE(terminal.Cursor().visible);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopAtThePromptTest, testing::Values(SIGTSTP, SIGTTIN, SIGTTOU),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

// Started as the terminal's first command (the pane's shell without job control), the program's
// process group is orphaned and the system does not stop it: Ctrl+Z sets the terminal again at
// once and the conversion goes on.
TEST(StopTest, CtrlZInAnOrphanedProcessGroupGoesOn) {
  HeldConversion held;
  TmuxTerminal terminal(
      {.args = {"-C:2", "-D:DIR.LST", "-A:DIR.ASC"}, .directory = held.directory, .gated = true});
  const std::string modes = terminal.TerminalModes();
  terminal.Start();
  ASSERT_TRUE(held.AwaitOpened());
  ASSERT_TRUE(terminal.AwaitText("Converting DIR.ASC"));
  const std::vector<std::string> screen = terminal.Capture();

  terminal.SendKeys({"C-z"});
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(PollUntil([&] {
    return terminal.Capture() == screen && EchoIsOff(terminal) && !terminal.Cursor().visible;
  })) << "the terminal was not set again after Ctrl+Z";

  held.Release();
  ASSERT_EQ(terminal.AwaitExit(), 0) << "the conversion did not go on";
  EXPECT_EQ(terminal.TerminalModes(), modes);
  EXPECT_EQ(held.List(), NumberedRecords(1, 3));
}

// How many bytes wait in the input queue of the terminal at path.
int QueuedInput(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  int queued = -1;
  if (fd >= 0 && ioctl(fd, FIONREAD, &queued) != 0) queued = -1;
  if (fd >= 0) close(fd);
  return queued;
}

// Keys typed while a conversion runs do not land on the run screen; they stay queued for the
// shell, and echo is back when the program ends.
TEST(TypedKeysTest, StayOffTheScreenAndQueuedForTheShell) {
  HeldConversion held;
  TmuxTerminal terminal({.args = {"-C:2", "-D:DIR.LST", "-A:DIR.ASC"},
                         .directory = held.directory,
                         .gated = true});
  const std::string modes = terminal.TerminalModes();
  terminal.Start();
  ASSERT_TRUE(held.AwaitOpened());
  ASSERT_TRUE(terminal.AwaitText("Converting DIR.ASC"));
  const std::vector<std::string> screen = terminal.Capture();
  // A whole line, so that the canonical input queue counts it as readable.
  terminal.SendKeys({"-l", "hello"});
  terminal.SendKeys({"Enter"});
  const std::string pane_tty = terminal.PaneTty();
  EXPECT_TRUE(PollUntil([&] { return QueuedInput(pane_tty) == 6; }));
  // Echo, if it were on, is written as the keys are queued; give tmux time to show it.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(terminal.Capture(), screen);

  held.Release();
  ASSERT_EQ(terminal.AwaitExit(), 0);
  EXPECT_EQ(terminal.Capture()[5], "   Converting DIR.ASC  ─►  DIR.LST");
  EXPECT_EQ(QueuedInput(pane_tty), 6) << "the typed keys were not left for the shell";
  EXPECT_EQ(terminal.TerminalModes(), modes);
}

// Standard output closed in a terminal: it is opened on /dev/null, so the redirected stream, raw
// name bytes and all, never reaches the terminal that /dev/tty opens. The line on standard error,
// the terminal, shows the name's bytes C-escaped.
TEST(ClosedDescriptorTest, NoByteOfTheStreamReachesTheTerminal) {
  const std::string directory = ScratchDirectory();
  TmuxTerminal terminal({.args = {"-C:1", "-D:\x1b]2;OWNED\a\x1b[41mRED.LST", "-A:X.ASC"},
                         .directory = directory,
                         .output = "-",
                         .gated = true});
  const std::string titles = directory + "/titles";
  terminal.RecordTitles(titles);
  terminal.Start();
  ASSERT_EQ(terminal.AwaitExit(), 1);
  EXPECT_TRUE(PollUntil([&] { return ReadFileBytes(titles).find("EXIT:1") != std::string::npos; }));
  EXPECT_EQ(ReadFileBytes(titles).find("OWNED"), std::string::npos) << "the name set the title";
  int shown = 0;
  for (const std::string& row : terminal.Capture(true)) {
    EXPECT_EQ(row.find("\x1b[41m"), std::string::npos) << row;
    shown += row.find("recflip: $'\\033]2;OWNED\\a\\033[41mRED.LST': not found") !=
             std::string::npos;
  }
  EXPECT_EQ(shown, 1);
}

// What a pseudo-terminal whose TERM is dumb receives, run by script(1); nullopt without script.
std::optional<std::string> ThroughDumbTerminal(const std::vector<std::string>& args, const std::string& lang) {
  if (std::system("command -v script >/dev/null 2>&1") != 0) return std::nullopt;
  std::string command = "stty rows 25 cols 80 -opost; exec \"$RECFLIP\"";
  for (size_t i = 0; i < args.size(); ++i) command += " \"$ARG" + std::to_string(i) + "\"";
  std::vector<std::string> environment = {"TERM=dumb", "LANG=" + lang, "LC_ALL=",
                                          "RECFLIP=" + RecflipBinary()};
  for (size_t i = 0; i < args.size(); ++i) {
    environment.push_back("ARG" + std::to_string(i) + "=" + args[i]);
  }
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string e = *entry;
    if (!e.starts_with("TERM=") && !e.starts_with("LANG=") && !e.starts_with("LC_ALL=")) {
      environment.push_back(e);
    }
  }
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string directory = ScratchDirectory();
  const std::string output = directory + "/typescript.out";
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || chdir(directory.c_str()) != 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    const char* argv[] = {"script", "-q", "-e", "-c", command.c_str(), "/dev/null", nullptr};
    execvpe("script", const_cast<char**>(argv), envp.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return ReadFileBytes(output);
}

struct DumbCase {
  std::string lang;
  std::string shown;  // the not-found line as the terminal receives it
};
void PrintTo(const DumbCase& c, std::ostream* out) { *out << c.lang; }

class DumbTerminalTest : public testing::TestWithParam<DumbCase> {};

// No escape sequence and no raw control byte reaches it: the screens come as the redirected
// stream, every byte of a name as its glyph or stand-in.
TEST_P(DumbTerminalTest, ReceivesNoEscapeByte) {
  const std::optional<std::string> typescript =
      ThroughDumbTerminal({"-C:1", "-D:A\x1b[41mX\x7f\x01.LST", "-A:B"}, GetParam().lang);
  if (!typescript) GTEST_SKIP() << "script(1) is not installed";
  const std::string& bytes = *typescript;
  EXPECT_EQ(bytes.find('\x1b'), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find('\x01'), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find('\x7f'), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("RECFLIP v1.3"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find(GetParam().shown + " not found"), std::string::npos) << bytes;
}

INSTANTIATE_TEST_SUITE_P(Locales, DumbTerminalTest,
                         testing::Values(DumbCase{"C.UTF-8", "A←[41MX⌂☺.LST"},
                                         DumbCase{"C", "A?[41MX??.LST"}),
                         [](const testing::TestParamInfo<DumbCase>& info) {
                           return info.param.lang == "C" ? std::string("Ascii")
                                                         : std::string("Utf8");
                         });

}  // namespace
