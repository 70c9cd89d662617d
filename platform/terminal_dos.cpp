#include "platform/terminal.h"

#include "failure/program_end.h"
#include "platform/dos/interrupts.h"
#include "platform/file_errors.h"
#include "platform/file_primitives.h"

// The console is the text screen: its cells are written straight into the adapter's buffer, its
// cursor is placed and shaped by the BIOS (int 10h), and keys come from the BIOS (int 16h).
// Standard output and error are DOS handles 1 and 2.

namespace {

// The screen where standard output is not the console: no DOS handle has this number.
constexpr int kScreen = 0x7F00;

constexpr uint16_t kIsDevice = 0x80;
constexpr uint16_t kIsConsoleInput = 0x01;
constexpr uint16_t kIsConsoleOutput = 0x02;

// What the console is, learnt at its first use.
struct Screen {
  bool known = false;
  uint16_t segment = 0xB800;  // mode 7 (monochrome) has its buffer at B000h
  uint16_t cursor_shape = 0x0607;
};
Screen screen;

Registers Video(Registers r) {
  Interrupt<0x10>(r);
  return r;
}

const Screen& TheScreen() {
  if (!screen.known) {
    screen.known = true;
    if ((Video({.ax = 0x0F00}).ax & 0xFF) == 7) screen.segment = 0xB000;
    screen.cursor_shape = Video({.ax = 0x0300, .bx = 0}).cx;
    // Attribute bit 7 blinks, where the adapter would otherwise take it for a bright background.
    Video({.ax = 0x1003, .bx = 0x0001});
  }
  return screen;
}

bool HandleIsConsole(int fd, uint16_t console_bit) {
  if (fd == kScreen) return true;
  const Registers r = DosCall({.ax = 0x4400, .bx = static_cast<uint16_t>(fd)});
  return !r.carry && (r.dx & kIsDevice) != 0 && (r.dx & console_bit) != 0;
}

void PlaceCursor(int row, int column) {
  Video({.ax = 0x0200, .bx = 0,
         .dx = static_cast<uint16_t>(((row - 1) << 8) | (column - 1))});
}

void ShowCursor(bool shown) {
  Video({.ax = 0x0100, .cx = shown ? TheScreen().cursor_shape : uint16_t{0x2000}});
}

uint16_t CellWord(const ScreenCell& cell) {
  return static_cast<uint16_t>(cell.attribute << 8 | cell.character);
}

uint16_t CellOffset(int row, int column) {
  return static_cast<uint16_t>(((row - 1) * kScreenColumns + (column - 1)) * 2);
}

// Writes every byte to a DOS handle; 0, or the error code of a failure. Bytes that a full disk
// does not take are lost.
int WriteHandle(uint16_t handle, std::string_view bytes) {
  while (!bytes.empty()) {
    size_t put = 0;
    if (const int err = SystemWrite(handle, kInOrder, bytes, put); err != 0) return err;
    if (put == 0) return NoRoomCode();  // DOS's answer for a full disk: nothing written
    bytes.remove_prefix(put);
  }
  return 0;
}

// Whether a key waits in the BIOS's buffer (int 16h AH=01h: ZF clear).
bool KeyWaiting() {
  uint8_t none = 0;
  uint16_t ax = 0x0100;
  asm volatile("int $0x16\n\tsetz %[none]" : "+a"(ax), [none] "=m"(none) : : "cc", "memory");
  return none == 0;
}

// Takes the next key from the buffer, waiting for one (int 16h AH=00h).
void ReadKey() {
  Registers r;
  Interrupt<0x16>(r);
}

}  // namespace

bool IsTerminal(int fd) { return HandleIsConsole(fd, fd == 0 ? kIsConsoleInput : kIsConsoleOutput); }

// The console is there whatever standard output is.
int OpenControllingTerminal() { return kScreen; }

bool TerminalIsDumb() { return false; }

// DOS has one console.
bool SameTerminal(int a, int b) { return IsTerminal(a) && IsTerminal(b); }

// Keys typed while the screen is drawn wait in the BIOS's buffer, unshown.
void QuietStandardInput() {}
void RestoreStandardInput() {}

void DrawScreenChanges(int, const ScreenChanges& changes) {
  const uint16_t segment = TheScreen().segment;
  for (uint32_t i = 0; i < changes.bells; ++i) Video({.ax = 0x0E07, .bx = 0});
  if (changes.hide_cursor) ShowCursor(false);
  if (changes.erase) {
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        StoreFarWord(segment, CellOffset(row, column), CellWord(ScreenCell{}));
      }
    }
  }
  if (changes.screen != nullptr) {
    for (const CellRun& run : changes.runs) {
      const auto& row = (*changes.screen)[run.row - 1];
      for (int i = 0; i < run.length; ++i) {
        StoreFarWord(segment, CellOffset(run.row, run.column + i), CellWord(row[run.column - 1 + i]));
      }
    }
  }
  PlaceCursor(changes.cursor_row, changes.cursor_column);
  if (changes.show_cursor) ShowCursor(true);
}

void StartNewLine(int) {
  const Registers at = Video({.ax = 0x0300, .bx = 0});
  const int row = (at.dx >> 8) + 1;
  if (row >= kScreenRows) {
    // The whole screen up by one row, the new row blank in attribute 07h.
    Video({.ax = 0x0601, .bx = 0x0700, .cx = 0, .dx = ((kScreenRows - 1) << 8) | (kScreenColumns - 1)});
    PlaceCursor(kScreenRows, 1);
  } else {
    PlaceCursor(row + 1, 1);
  }
}

void ResetTerminal(int) { ShowCursor(true); }

void WriteStandardOutput(std::string_view bytes, OutputFailure failure) {
  const int err = WriteHandle(1, bytes);
  if (err != 0 && failure != OutputFailure::kLost) RaiseFileError(err, FileOperation::kWriting);
}

void WriteStandardError(std::string_view bytes) { WriteHandle(2, bytes); }

TerminalSize QueryTerminalSize(int) { return {kScreenRows, kScreenColumns}; }

bool LocaleIsUtf8() { return false; }

// Keys typed before the prompt are dropped; then one is waited for.
void AwaitKeyPress() {
  while (KeyWaiting()) ReadKey();
  ReadKey();
}
