#include "tests/e2e/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <stdexcept>
#include <thread>

namespace {

void ReadInto(int fd, std::string& into) {
  char buffer[65536];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0) into.append(buffer, static_cast<size_t>(n));
}

// The test's environment with the entries of extra ("NAME=value") put in place of its own.
std::vector<char*> ChildEnvironment(const std::vector<std::string>& extra) {
  std::vector<char*> envp;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view name(*entry, std::strcspn(*entry, "="));
    if (std::none_of(extra.begin(), extra.end(), [&](const std::string& e) {
          return e.size() > name.size() && e.compare(0, name.size(), name) == 0 &&
                 e[name.size()] == '=';
        })) {
      envp.push_back(*entry);
    }
  }
  for (const std::string& entry : extra) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  return envp;
}

}  // namespace

std::string RecflipBinary() {
  const char* binary = std::getenv("RECFLIP_BINARY");
  if (binary == nullptr) throw std::runtime_error("RECFLIP_BINARY is not set");
  return binary;
}

bool UnderWine() {
  static const bool wine = [] {
    const char* value = std::getenv("RECFLIP_UNDER_WINE");
    return value != nullptr && *value != '\0' && std::string_view(value) != "0";
  }();
  return wine;
}

bool UnderDos() {
  static const bool dos = [] {
    const char* value = std::getenv("RECFLIP_UNDER_DOS");
    return value != nullptr && *value != '\0' && std::string_view(value) != "0";
  }();
  return dos;
}

RunResult RunRecflip(const std::vector<std::string>& args, const RunOptions& options) {
  int out_pipe[2], err_pipe[2];
  // Close-on-exec, so that the child of a run on another thread holds no end of these.
  if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe");
  }
  const std::string binary = options.program.empty() ? RecflipBinary() : options.program;
  // Built before the fork: the child of a test with threads must not allocate.
  std::vector<char*> argv;
  for (const std::string& word : options.under) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(const_cast<char*>(binary.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp = ChildEnvironment(options.environment);
  if (options.output_closed) {
    close(out_pipe[0]);
    out_pipe[0] = -1;
  }

  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child == 0) {
    setsid();
    // The ending signals at their defaults, as a shell starts the program, whatever the tests
    // were started under (nohup ignores SIGHUP): a test that wants one ignored says so in prepare.
    for (const int ending : kEndingSignals) signal(ending, SIG_DFL);
    // Before chdir: a directory mounted over is seen only by a new look-up of its name.
    if (options.prepare && !options.prepare()) _exit(125);
    const int input = open(options.input.c_str(), O_RDONLY);
    if (input < 0 || chdir(options.directory.c_str()) != 0) _exit(126);
    dup2(input, 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    for (const int fd : {input, out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) {
      if (fd > 2) close(fd);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (options.started) options.started(child);

  RunResult result;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeout_seconds);
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  int open_pipes = options.output_closed ? 1 : 2;
  while (open_pipes > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      kill(child, SIGKILL);
      break;
    }
    if (poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
    for (pollfd& fd : fds) {
      if (fd.fd < 0 || !(fd.revents & (POLLIN | POLLHUP))) continue;
      std::string& into = fd.fd == out_pipe[0] ? result.output : result.errors;
      const size_t before = into.size();
      ReadInto(fd.fd, into);
      if (into.size() == before) {
        close(fd.fd);
        fd.fd = -1;
        --open_pipes;
      }
    }
  }
  for (pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

pid_t AwaitStarted(const std::atomic<pid_t>& program) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (program.load() <= 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return std::max<pid_t>(program.load(), 0);
}
