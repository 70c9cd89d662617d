/*
 * Ignores the break keys and restores the terminal when SIGTERM or SIGHUP ends the process. The
 * setters leave the reset bytes and the modes in globals for the handler to read, and a descriptor
 * of -1 switches its part off. IgnoreBreakKeys must run before RestoreBreakKeys, which puts back
 * the actions saved there.
 */
#include "platform/signals.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

// Prepared in advance: a signal handler may only copy these out with write() and tcsetattr().
char reset_bytes[64];
volatile sig_atomic_t reset_length = 0;
volatile sig_atomic_t reset_fd = -1;
struct termios saved_modes;
volatile sig_atomic_t modes_fd = -1;

struct sigaction previous_int, previous_quit, previous_term, previous_hup;

void RestoreTerminalAndDie(int signal_number) {
  if (reset_fd >= 0 && reset_length > 0) {
    ssize_t ignored = write(reset_fd, reset_bytes, static_cast<size_t>(reset_length));
    (void)ignored;
  }
  if (modes_fd >= 0) tcsetattr(modes_fd, TCSANOW, &saved_modes);
  // The signal is blocked while its own handler runs, so the raised one stays pending and ends the
  // process once this returns.
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

void Install(int signal_number, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, previous);
}

}  // namespace

void IgnoreBreakKeys() {
  Install(SIGINT, SIG_IGN, &previous_int);
  Install(SIGQUIT, SIG_IGN, &previous_quit);
  Install(SIGTERM, RestoreTerminalAndDie, &previous_term);
  Install(SIGHUP, RestoreTerminalAndDie, &previous_hup);
}

void RestoreBreakKeys() {
  sigaction(SIGINT, &previous_int, nullptr);
  sigaction(SIGQUIT, &previous_quit, nullptr);
}

void IgnoreClosedOutput() { signal(SIGPIPE, SIG_IGN); }

void SetTerminationReset(int fd, std::string_view bytes) {
  reset_length = 0;  // never let the handler see a half-copied string
  // At most 63 bytes are kept; a longer string is cut.
  const size_t length = std::min(bytes.size(), sizeof reset_bytes - 1);
  std::memcpy(reset_bytes, bytes.data(), length);
  reset_fd = fd;
  reset_length = static_cast<sig_atomic_t>(length);
}

void SetTerminationModes(int fd, const struct termios* modes) {
  // Switched off during the copy, so that a signal arriving midway skips the modes.
  modes_fd = -1;
  if (modes == nullptr) return;
  saved_modes = *modes;
  modes_fd = fd;
}
