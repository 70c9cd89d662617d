// Placeholder until the terminal lands.
#include "platform/terminal.h"

#include <unistd.h>

bool IsTerminal(int fd) { return isatty(fd) == 1; }
int OpenControllingTerminal() { return -1; }
void WriteToTerminal(int, std::string_view) {}
void WriteStandardOutput(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(1, bytes.data(), bytes.size());
    // Without this exit, a write that keeps failing would loop forever; the bytes left are
    // dropped.
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}
// The descriptor is ignored: 25 rows by 80 columns is the answer for every terminal.
TerminalSize QueryTerminalSize(int) { return {25, 80}; }
bool LocaleIsUtf8() { return false; }
void AwaitKeyPress() {}
