// Placeholder until the file layer and the terminal land.
#include <unistd.h>

#include "failure/error_messages.h"
#include "failure/program_end.h"
#include "platform/files.h"
#include "platform/terminal.h"

bool IsTerminal(int fd) { return isatty(fd) == 1; }
// -1 is the answer for no controlling terminal, whatever the process is attached to.
int OpenControllingTerminal() { return -1; }
void WriteToTerminal(int, std::string_view) {}
void WriteStandardOutput(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(1, bytes.data(), bytes.size());
    // A failed write, or one that takes nothing, drops the rest unreported; stopping at 0 also
    // keeps the loop from spinning.
    if (n <= 0) return;
    // A write may be partial: with 4 of 10 bytes taken, the next pass offers the other 6.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}
TerminalSize QueryTerminalSize(int) { return {25, 80}; }
bool LocaleIsUtf8() { return false; }
void AwaitKeyPress() {}

// Raises for every name and access; the calls below behave as for an empty file, with size 0 and
// nothing read.
void OpenFile(const std::string&, FileAccess) { RaiseError(kDeviceIoError); }
int64_t OpenFileSize() { return 0; }
size_t ReadAt(int64_t, std::span<char>) { return 0; }
size_t ReadNext(std::span<char>) { return 0; }
void WriteBuffered(std::string_view) {}
void WriteAt(int64_t, std::string_view) {}
void CloseFile() {}
void CloseAllFiles() {}
