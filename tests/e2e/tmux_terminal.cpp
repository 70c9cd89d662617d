#include "tests/e2e/tmux_terminal.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "tests/e2e/run_program.h"

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(10);
constexpr std::chrono::milliseconds kPatience = std::chrono::seconds(10);

// The wrapper's arguments: directory, input, output ("-": closed), text before, gate, size
// ("rows columns"), job control's resume channel (empty: none), text after, then the program's
// argv. The text after is printed where the program left the cursor, as a shell's prompt. With job
// control the program runs as a job of its own; when it stops, the title says so, and it is
// brought back to the foreground (fg) once the channel is signalled.
constexpr const char* kWrapper = R"sh(dir=$1 in=$2 out=$3 before=$4 gate=$5 size=$6 jobs=$7
after=$8
shift 8
cd "$dir" || exit 126
i=0
while [ "$(stty size)" != "$size" ] && [ $i -lt 500 ]; do sleep 0.01; i=$((i+1)); done
printf '%s' "$before"
if [ -n "$gate" ]; then tmux wait-for "$gate"; fi
if [ -n "$in" ]; then exec 3<"$in"; else exec 3<&0; fi
if [ "$out" = - ]; then exec 4>&-; elif [ -n "$out" ]; then exec 4>"$out"; else exec 4>&1; fi
if [ "$out" = - ]; then "$@" <&3 >&- 3<&-; else "$@" <&3 >&4 3<&- 4>&-; fi
rc=$?
while [ -n "$jobs" ] && [ $rc -ge 148 ] && [ $rc -le 150 ]; do
  printf '\033]2;STOPPED:%d\033\\' "$rc"
  tmux wait-for "$jobs"
  fg >/dev/null
  rc=$?
done
printf '%s' "$after"
printf '\033]2;EXIT:%d\033\\' "$rc"
exec sleep 3600)sh";

// Runs a command without a shell and gives its standard output. The output goes through a file,
// not a pipe: a tmux server started by the command keeps its descriptors open.
std::string RunCommand(const std::vector<std::string>& argv) {
  FILE* out = std::tmpfile();
  if (out == nullptr) throw std::runtime_error("tmpfile");
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child == 0) {
    dup2(fileno(out), 1);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 2);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  waitpid(child, nullptr, 0);
  std::string output;
  char buffer[4096];
  std::rewind(out);
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) output.append(buffer, n);
  std::fclose(out);
  return output;
}

std::string UniqueServerName() {
  static int count = 0;
  return "recflip-" + std::to_string(getpid()) + "-" + std::to_string(++count);
}

template <typename Done>
bool PollUntil(Done done, std::chrono::milliseconds patience = kPatience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

std::string Chomp(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace

TmuxTerminal::TmuxTerminal(const TerminalRun& run) : server_(UniqueServerName()) {
  unsetenv("TMUX");  // never the user's server
  const std::string rows = std::to_string(run.rows), columns = std::to_string(run.columns);
  // Job control as a user's shell has it: an interactive bash (a non-interactive one with set -m
  // leaves its jobs with SIGTTIN and SIGTTOU ignored).
  const std::vector<std::string> shell =
      run.job_control ? std::vector<std::string>{"/bin/bash", "--norc", "--noprofile", "-i"}
                      : std::vector<std::string>{"/bin/sh"};
  std::vector<std::string> command = {"new-session", "-d", "-x", columns, "-y", rows, "-s", "t",
                                      "-e", "LANG=" + run.lang};
  for (const std::string& entry : run.environment) command.insert(command.end(), {"-e", entry});
  command.insert(command.end(), shell.begin(), shell.end());
  command.insert(command.end(), {"-c", kWrapper, "sh", run.directory, run.input, run.output,
                                 run.before, run.gated ? "go" : "", rows + " " + columns,
                                 run.job_control ? "resume" : "", run.after, RecflipBinary()});
  command.insert(command.end(), run.args.begin(), run.args.end());
  command.insert(command.end(), {";", "set", "-g", "window-size", "manual", ";", "set", "-g",
                                 "status", "off"});
  Tmux(command);
  socket_ = Chomp(Tmux({"display", "-p", "#{socket_path}"}));
}

TmuxTerminal::~TmuxTerminal() {
  Tmux({"kill-server"});
  if (!socket_.empty()) unlink(socket_.c_str());
}

std::string TmuxTerminal::Tmux(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"tmux", "-L", server_, "-f", "/dev/null"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunCommand(argv);
}

std::optional<int> TmuxTerminal::AwaitExit(std::chrono::milliseconds patience) {
  std::string title;
  if (!PollUntil(
          [&] {
            title = Chomp(Tmux({"display", "-p", "-t", "t", "#{pane_title}"}));
            return title.starts_with("EXIT:");
          },
          patience)) {
    return std::nullopt;
  }
  return std::atoi(title.c_str() + 5);
}

std::vector<std::string> TmuxTerminal::Capture(bool attributes) {
  std::vector<std::string> args = {"capture-pane", "-p", "-t", "t"};
  if (attributes) args.push_back("-e");
  const std::string text = Tmux(args);
  std::vector<std::string> rows;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    rows.push_back(text.substr(start, end - start));
  }
  return rows;
}

bool TmuxTerminal::AwaitText(const std::string& text) {
  return PollUntil([&] {
    for (const std::string& row : Capture()) {
      if (row.find(text) != std::string::npos) return true;
    }
    return false;
  });
}

TerminalCursor TmuxTerminal::Cursor() {
  const std::string state =
      Tmux({"display", "-p", "-t", "t", "#{cursor_y} #{cursor_x} #{cursor_flag}"});
  int y = -1, x = -1, flag = -1;
  std::sscanf(state.c_str(), "%d %d %d", &y, &x, &flag);
  return {y + 1, x + 1, flag == 1};
}

std::string TmuxTerminal::PaneTty() {
  return Chomp(Tmux({"display", "-p", "-t", "t", "#{pane_tty}"}));
}

std::string TmuxTerminal::TerminalModes() { return RunCommand({"stty", "-F", PaneTty(), "-a"}); }

bool TmuxTerminal::AwaitKeyPrompt() {
  return PollUntil([&] { return TerminalModes().find("-icanon") != std::string::npos; });
}

void TmuxTerminal::Start() { Tmux({"wait-for", "-S", "go"}); }

void TmuxTerminal::RecordTitles(const std::string& file) {
  Tmux({"set-hook", "-g", "pane-title-changed",
        "run-shell \"echo #{q:pane_title} >> '" + file + "'\""});
}

bool TmuxTerminal::AwaitStopped() {
  return PollUntil([&] {
    return Chomp(Tmux({"display", "-p", "-t", "t", "#{pane_title}"})).starts_with("STOPPED:");
  });
}

void TmuxTerminal::Resume() {
  Tmux({"wait-for", "-S", "resume"});
}

int TmuxTerminal::ProgramId() {
  // Never 0 or less: a caller's kill() would then signal its own process group, the test runner
  // included. -1 (which the callers check) when no program runs under the wrapper.
  const std::string shell = Chomp(Tmux({"display", "-p", "-t", "t", "#{pane_pid}"}));
  int program = -1;
  PollUntil([&] {
    const std::string children = ReadFileBytes("/proc/" + shell + "/task/" + shell + "/children");
    program = std::atoi(children.c_str());
    return program > 0;
  });
  return program > 0 ? program : -1;
}

void TmuxTerminal::SendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> args = {"send-keys", "-t", "t"};
  args.insert(args.end(), keys.begin(), keys.end());
  Tmux(args);
}

std::vector<std::string> ScreenOf(std::vector<std::string> rows) {
  rows.resize(25);
  return rows;
}
