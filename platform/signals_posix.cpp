#include "platform/signals.h"
#include "platform/signals_posix.h"

#include <errno.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include "platform/file_primitives.h"
#include "platform/terminal.h"

namespace {

// Everything a handler uses is prepared in advance: a handler only copies it out with write()
// and tcsetattr(), which are safe in a signal context.
volatile sig_atomic_t terminal_fd = -1;
struct termios found_modes;  // put back on a stop or an end
volatile sig_atomic_t found_fd = -1;
struct termios running_modes;  // set again when the program continues
volatile sig_atomic_t running_fd = -1;

// Every continue counts one; the program's own flow compares the count with the continues it has
// seen and then draws the whole screen anew. Only the handler writes the count.
volatile sig_atomic_t continues = 0;
sig_atomic_t continues_seen = 0;
void (*redraw)() = nullptr;

// What a termination puts back first (UndoOnTermination). While terminations are held, the
// handler only notes the signal, and the release that ends the hold acts on it.
void (*undo_on_termination)() = nullptr;
volatile sig_atomic_t holds = 0;
volatile sig_atomic_t held_signal = 0;

constexpr int kStopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

// Every signal that ends a process by default and that a handler can catch: each is handled as
// SIGTERM is, so that only SIGKILL and a crash of the program end it with an append half made.
constexpr int kTerminationSignals[] = {SIGHUP,  SIGTERM,   SIGUSR1, SIGUSR2, SIGALRM,
                                       SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,   SIGPWR};

struct sigaction previous_int, previous_quit;

void SetModes(int fd, const struct termios* modes) {
  while (tcsetattr(fd, TCSANOW, modes) != 0 && errno == EINTR) {
  }
}

void RestoreTerminal() {
  if (terminal_fd >= 0) ResetTerminal(terminal_fd);
  if (found_fd >= 0) SetModes(found_fd, &found_modes);
}

// The terminal made the program's again: its modes now, and the screen owed, which the program
// draws in its own flow.
void ResumeTerminal() {
  if (running_fd >= 0) SetModes(running_fd, &running_modes);
  continues = continues + 1;
}

void RestoreTerminalAndDie(int signal_number) {
  if (holds > 0) {
    held_signal = signal_number;
    return;
  }
  redraw = nullptr;  // the undo's writes retry in place: nothing is drawn from a handler
  if (undo_on_termination != nullptr) undo_on_termination();
  RestoreTerminal();
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

void Install(int signal_number, void (*handler)(int), struct sigaction* previous = nullptr);

// A stop: the terminal restored, then the stop itself by the signal's default action. SIGCONT
// is held back while this runs, so when the process is continued it is still pending here and
// its handler runs once this returns. Where the system does not stop the process (an orphaned
// process group) nothing is pending, and the terminal is set again at once.
void RestoreTerminalAndStop(int signal_number) {
  const int saved_errno = errno;
  RestoreTerminal();
  signal(signal_number, SIG_DFL);
  sigset_t own, before;
  sigemptyset(&own);
  sigaddset(&own, signal_number);
  sigprocmask(SIG_UNBLOCK, &own, &before);
  raise(signal_number);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  Install(signal_number, RestoreTerminalAndStop);
  sigset_t pending;
  if (sigpending(&pending) != 0 || !sigismember(&pending, SIGCONT)) ResumeTerminal();
  errno = saved_errno;
}

void Continue(int) {
  const int saved_errno = errno;
  ResumeTerminal();
  errno = saved_errno;
}

void Install(int signal_number, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  // No handler interrupts another; SIGTTOU held back also lets a handler set the terminal's
  // modes while the process is in the background. No SA_RESTART: a wait that a stop and a
  // continue interrupt fails with EINTR, and the waiting call draws the screen before it waits
  // again.
  sigemptyset(&action.sa_mask);
  for (const int stop : kStopSignals) sigaddset(&action.sa_mask, stop);
  sigaddset(&action.sa_mask, SIGCONT);
  for (const int end : kTerminationSignals) sigaddset(&action.sa_mask, end);
  action.sa_flags = 0;
  sigaction(signal_number, &action, previous);
}

// A signal that the parent set to be ignored (nohup, a shell without job control) stays so.
void InstallUnlessIgnored(int signal_number, void (*handler)(int)) {
  struct sigaction found {};
  sigaction(signal_number, nullptr, &found);
  if (found.sa_handler != SIG_IGN) Install(signal_number, handler);
}

// The termination signals (one ignored at start stays ignored) put an unfinished append back and
// restore the terminal before the process ends by them; once is enough.
void CatchTermination() {
  static bool caught = false;
  if (caught) return;
  caught = true;
  for (const int end : kTerminationSignals) InstallUnlessIgnored(end, RestoreTerminalAndDie);
}

}  // namespace

void IgnoreBreakKeys() {
  Install(SIGINT, SIG_IGN, &previous_int);
  Install(SIGQUIT, SIG_IGN, &previous_quit);
}

void UndoOnTermination(void (*undo)()) {
  undo_on_termination = undo;
  CatchTermination();
}

// Caught first, so that a termination during the hold is held and not the default action.
void HoldTerminations() {
  CatchTermination();
  holds = holds + 1;
}

void ReleaseTerminations() {
  holds = holds - 1;
  if (holds > 0 || held_signal == 0) return;
  const int signal_number = held_signal;
  held_signal = 0;
  RestoreTerminalAndDie(signal_number);
}

void CatchTerminalSignals() {
  CatchTermination();
  for (const int stop : kStopSignals) InstallUnlessIgnored(stop, RestoreTerminalAndStop);
  Install(SIGCONT, Continue);
}

void RestoreBreakKeys() {
  sigaction(SIGINT, &previous_int, nullptr);
  sigaction(SIGQUIT, &previous_quit, nullptr);
}

void IgnoreClosedOutput() { signal(SIGPIPE, SIG_IGN); }

void IgnoreFileSizeLimit() { signal(SIGXFSZ, SIG_IGN); }

void SetTerminationReset(int fd) { terminal_fd = fd; }

void SetTerminationModes(int fd, const struct termios* modes) {
  found_fd = -1;
  if (modes == nullptr) return;
  found_modes = *modes;
  found_fd = fd;
}

void SetResumeModes(int fd, const struct termios* modes) {
  running_fd = -1;
  if (modes == nullptr) return;
  running_modes = *modes;
  running_fd = fd;
}

void SetRedraw(void (*draw)()) { redraw = draw; }

bool TakeContinue() {
  const sig_atomic_t now = continues;
  if (now == continues_seen) return false;
  continues_seen = now;
  return true;
}

void RedrawAfterContinue() {
  if (redraw != nullptr && continues != continues_seen) redraw();
}
