#include "platform/signals.h"
#include "platform/signals_posix.h"

#include <errno.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/files.h"

namespace {

// Everything a handler uses is prepared in advance: a handler only copies it out with write()
// and tcsetattr(), which are safe in a signal context.
char reset_bytes[64];
volatile sig_atomic_t reset_length = 0;
volatile sig_atomic_t terminal_fd = -1;
struct termios found_modes;  // put back on a stop or an end
volatile sig_atomic_t found_fd = -1;
struct termios running_modes;  // set again when the program continues
volatile sig_atomic_t running_fd = -1;

// The whole screen, drawn anew on continuing. Two buffers: the program fills the one that a
// handler cannot be reading, then makes it the current one. Made at the first draw (nothing is
// allocated before the program runs) and never destroyed, so that a signal during the exit
// finds them still there.
std::string* redraw = nullptr;
volatile sig_atomic_t redraw_current = -1;
volatile sig_atomic_t writing = 0;       // the program is writing to the terminal itself
volatile sig_atomic_t redraw_owed = 0;   // a continue came while it was

constexpr int kStopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

struct sigaction previous_int, previous_quit;

void WriteAll(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

void SetModes(int fd, const struct termios* modes) {
  while (tcsetattr(fd, TCSANOW, modes) != 0 && errno == EINTR) {
  }
}

void RestoreTerminal() {
  if (terminal_fd >= 0 && reset_length > 0) {
    WriteAll(terminal_fd, reset_bytes, static_cast<size_t>(reset_length));
  }
  if (found_fd >= 0) SetModes(found_fd, &found_modes);
}

// The terminal made the program's again: its modes, and the whole screen unless the program is
// in the middle of a write of its own, which then draws the screen itself when it is done.
void ResumeTerminal() {
  if (running_fd >= 0) SetModes(running_fd, &running_modes);
  if (writing) {
    redraw_owed = 1;
    return;
  }
  const int current = redraw_current;
  if (terminal_fd >= 0 && current >= 0) {
    WriteAll(terminal_fd, redraw[current].data(), redraw[current].size());
  }
}

void RestoreTerminalAndDie(int signal_number) {
  UndoUnfinishedAppend();
  RestoreTerminal();
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

void Install(int signal_number, void (*handler)(int), struct sigaction* previous = nullptr);

// A stop: the terminal restored, then the stop itself by the signal's default action. SIGCONT
// is held back while this runs, so when the process is continued it is still pending here and
// its handler draws the screen once this returns. Where the system does not stop the process
// (an orphaned process group) nothing is pending, and the terminal is set again at once.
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
  // modes while the process is in the background. SA_RESTART: a wait for a key or a lock goes
  // on by itself.
  sigemptyset(&action.sa_mask);
  for (const int stop : kStopSignals) sigaddset(&action.sa_mask, stop);
  sigaddset(&action.sa_mask, SIGCONT);
  sigaddset(&action.sa_mask, SIGTERM);
  sigaddset(&action.sa_mask, SIGHUP);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, previous);
}

// A signal that the parent set to be ignored (nohup, a shell without job control) stays so.
void InstallUnlessIgnored(int signal_number, void (*handler)(int)) {
  struct sigaction found {};
  sigaction(signal_number, nullptr, &found);
  if (found.sa_handler != SIG_IGN) Install(signal_number, handler);
}

}  // namespace

void IgnoreBreakKeys() {
  Install(SIGINT, SIG_IGN, &previous_int);
  Install(SIGQUIT, SIG_IGN, &previous_quit);
}

void CatchTermination() {
  static bool caught = false;
  if (caught) return;
  caught = true;
  InstallUnlessIgnored(SIGTERM, RestoreTerminalAndDie);
  InstallUnlessIgnored(SIGHUP, RestoreTerminalAndDie);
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

void SetTerminationReset(int fd, std::string_view bytes) {
  reset_length = 0;  // never let the handler see a half-copied string
  const size_t length = std::min(bytes.size(), sizeof reset_bytes - 1);
  std::memcpy(reset_bytes, bytes.data(), length);
  terminal_fd = fd;
  reset_length = static_cast<sig_atomic_t>(length);
}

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

void BeginTerminalWrite(std::string_view whole_screen) {
  writing = 1;
  if (redraw == nullptr) redraw = new std::string[2];
  const int next = redraw_current == 0 ? 1 : 0;
  redraw[next].assign(whole_screen);
  redraw_current = next;
}

bool EndTerminalWrite() {
  writing = 0;
  const bool owed = redraw_owed != 0;
  redraw_owed = 0;
  return owed;
}
