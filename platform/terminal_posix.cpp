#include "platform/terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/ecma48.h"
#include "platform/file_errors.h"
#include "platform/signals.h"
#include "platform/signals_posix.h"

namespace {

// How long the prompt waits before it listens, so that keys typed with the failure do not
// answer it; and how long the rest of an escape sequence may take to arrive.
constexpr int kPromptPauseMilliseconds = 250;
constexpr int kKeySequenceMilliseconds = 30;

// The waits of the key prompt: a signal that interrupts one redraws the screen when a continue
// has come, and the wait goes on.
bool WaitForInput(int fd, int milliseconds) {
  pollfd wanted{fd, POLLIN, 0};
  for (;;) {
    const int ready = poll(&wanted, 1, milliseconds);
    if (ready >= 0 || errno != EINTR) return ready > 0;
    RedrawAfterContinue();
  }
}

void Pause(int milliseconds) {
  timespec left{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) RedrawAfterContinue();
}

// Standard input's modes as found, put back at the end, while the program keeps echo off.
struct QuietInput {
  bool active = false;
  termios found;
  termios running;  // found, with echo off
};
QuietInput quiet_input;

bool SetModes(int fd, int when, const termios& modes) {
  for (;;) {
    if (tcsetattr(fd, when, &modes) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// One read that EINTR does not break off; false at the end of input or on a failure.
bool ReadByte(int fd, char& byte) {
  for (;;) {
    const ssize_t n = read(fd, &byte, 1);
    if (n == 1) return true;
    if (n == 0 || errno != EINTR) return false;
    RedrawAfterContinue();
  }
}

// Writes every byte to fd; a failure loses the rest. Safe in a signal handler.
void WriteEveryByte(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

bool StatRetrying(int fd, struct stat& info) {
  for (;;) {
    if (fstat(fd, &info) == 0) return true;
    if (errno != EINTR) return false;
  }
}

}  // namespace

bool IsTerminal(int fd) { return isatty(fd) == 1; }

int OpenControllingTerminal() {
  for (;;) {
    const int fd = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

bool TerminalIsDumb() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::string_view(term) == "dumb";
}

bool SameTerminal(int a, int b) {
  struct stat first, second;
  return StatRetrying(a, first) && StatRetrying(b, second) && S_ISCHR(first.st_mode) &&
         first.st_rdev == second.st_rdev;
}

void QuietStandardInput() {
  if (quiet_input.active || tcgetattr(0, &quiet_input.found) != 0) return;
  quiet_input.running = quiet_input.found;
  quiet_input.running.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  // Registered first: a stop in between puts back what was found, and sets echo off again.
  SetTerminationModes(0, &quiet_input.found);
  SetResumeModes(0, &quiet_input.running);
  quiet_input.active = SetModes(0, TCSANOW, quiet_input.running);
  if (!quiet_input.active) {
    SetTerminationModes(0, nullptr);
    SetResumeModes(0, nullptr);
  }
}

void RestoreStandardInput() {
  if (!quiet_input.active) return;
  // TCSANOW: keys typed during the run stay queued for whoever reads the terminal next.
  SetModes(0, TCSANOW, quiet_input.found);
  SetResumeModes(0, nullptr);
  SetTerminationModes(0, nullptr);
  quiet_input.active = false;
}

void DrawScreenChanges(int fd, const ScreenChanges& changes) {
  static Ecma48Terminal terminal;  // the one terminal that the screens are drawn on
  WriteEveryByte(fd, Ecma48Changes(changes, terminal, &LocaleIsUtf8));
}

void StartNewLine(int fd) { WriteEveryByte(fd, "\r\n"); }

void ResetTerminal(int fd) { WriteEveryByte(fd, kEcma48Reset); }

void WriteStandardOutput(std::string_view bytes, OutputFailure failure) {
  while (!bytes.empty()) {
    const ssize_t n = write(1, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd writable{1, POLLOUT, 0};
      poll(&writable, 1, -1);
      continue;
    }
    const int err = n == 0 ? ENOSPC : errno;
    // A reader that has gone away takes no more bytes, like a full disk.
    const bool no_space = err == ENOSPC || err == EDQUOT || err == EFBIG || err == EPIPE;
    if (failure == OutputFailure::kAlwaysRaised || (failure == OutputFailure::kRaised && !no_space)) {
      RaiseFileError(err, FileOperation::kWriting);
    }
    return;
  }
}

void WriteStandardError(std::string_view bytes) { WriteEveryByte(2, bytes); }

TerminalSize QueryTerminalSize(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return {25, 80};
  return {size.ws_row, size.ws_col};
}

bool LocaleIsUtf8() {
  static const bool utf8 = [] {
    const char* current = setlocale(LC_CTYPE, nullptr);
    const std::string previous = current != nullptr ? current : "C";
    bool answer = false;
    if (setlocale(LC_CTYPE, "") != nullptr) {
      const char* codeset = nl_langinfo(CODESET);
      answer = strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0;
    }
    setlocale(LC_CTYPE, previous.c_str());
    return answer;
  }();
  return utf8;
}

void AwaitKeyPress() {
  termios saved;
  if (tcgetattr(0, &saved) != 0) return;
  // Without echo off for the run, the prompt's own modes are what a stop or an end puts back.
  if (!quiet_input.active) SetTerminationModes(0, &saved);
  // Keys typed during the pause are not echoed onto the screen; they are discarded after it.
  termios quiet = saved;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  SetResumeModes(0, &quiet);
  SetModes(0, TCSANOW, quiet);
  Pause(kPromptPauseMilliseconds);
  termios raw = quiet;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // A continue after a stop sets these again, and the read goes on waiting.
  SetResumeModes(0, &raw);
  // TCSAFLUSH discards every key typed before the prompt was ready for one.
  if (SetModes(0, TCSAFLUSH, raw)) {
    char key;
    if (ReadByte(0, key) && key == '\x1b') {
      while (WaitForInput(0, kKeySequenceMilliseconds) && ReadByte(0, key)) {
      }
    }
    tcflush(0, TCIFLUSH);
  }
  SetModes(0, TCSANOW, saved);
  SetResumeModes(0, quiet_input.active ? &quiet_input.running : nullptr);
  if (!quiet_input.active) SetTerminationModes(0, nullptr);
}
