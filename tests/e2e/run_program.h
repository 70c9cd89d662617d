// Running the built recflip as a user would, for end-to-end tests.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "tests/scratch_files.h"  // the scratch directories and files that such tests use

// Every signal that ends a process by default and that can be caught: the program holds or
// handles each alike, and a run starts with each at its default.
inline constexpr int kEndingSignals[] = {SIGHUP,  SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
                                         SIGVTALRM, SIGPROF, SIGXCPU, SIGIO, SIGPWR};

struct RunResult {
  int exit_status = -1;  // -1 when it did not exit normally (a signal, a time-out)
  int signal = 0;        // the signal that ended it, if any
  std::string output;    // every byte it wrote to standard output
  std::string errors;    // every byte it wrote to standard error
};

struct RunOptions {
  std::string directory = ".";      // the working directory
  std::string input = "/dev/null";  // standard input
  int timeout_seconds = 20;
  // "NAME=value" entries added to the child's environment, in place of the test's own.
  std::vector<std::string> environment = {};
  // Runs in the child before it changes directory and starts the program, to give it a fault of
  // the system (a mount namespace of its own, a resource limit). Only system calls: the test may
  // have threads. false ends the child with status 125 instead.
  std::function<bool()> prepare = nullptr;
  // Standard output a pipe whose reading end is closed before the program starts: every write
  // to it fails (EPIPE, SIGPIPE), as when a reader has gone away.
  bool output_closed = false;
  // Told the child's process id in the parent as soon as it exists, e.g. to send it signals.
  std::function<void(pid_t)> started = nullptr;
  // A program that runs recflip, and its arguments (strace and its options): the child starts
  // it with recflip's path and arguments behind them. The first word is a path.
  std::vector<std::string> under = {};
  // The program to run in place of RecflipBinary() (the other build, when two are compared).
  std::string program = "";
};

// The path of the built program (RECFLIP_BINARY from the test's environment).
std::string RecflipBinary();

// Whether that is the Windows program, started under wine by a launcher (RECFLIP_UNDER_WINE set in
// the test's environment, as tools/test.sh's Windows step sets it).
bool UnderWine();

// Whether that is the DOS program, started in DOSBox by a launcher (RECFLIP_UNDER_DOS set in the
// test's environment, as tools/test.sh's DOS step sets it): its own lines end in CR LF too.
bool UnderDos();

// Ends a test that cannot hold under wine, for the reason given: one of wine's own differences
// from Windows, never the program's fault.
#define SKIP_UNDER_WINE(reason) \
  if (UnderWine()) GTEST_SKIP() << "not under wine: " << reason

// Runs recflip with args in a new session (no controlling terminal, so it never draws on the
// terminal of whoever runs the tests), standard output and error captured.
RunResult RunRecflip(const std::vector<std::string>& args, const RunOptions& options = {});

// The pid that a started callback stored in program, waited for (at most 10 s): the callback
// runs in the parent after the fork, possibly after the program has already done what a caller
// reacts to. 0 if it never came. A pid of 0 must never be signalled: that is the caller's own
// process group, the test runner's included.
pid_t AwaitStarted(const std::atomic<pid_t>& program);
