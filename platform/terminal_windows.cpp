#include "platform/terminal.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "failure/error_messages.h"
#include "platform/code_page.h"
#include "platform/file_errors.h"
#include "platform/text_windows.h"

// The console is drawn through the console API, never by escape sequences, which the consoles of
// older Windows and of wine show as text: the cells with WriteConsoleOutputW, each with its
// attribute byte, the cursor with SetConsoleCursorPosition and SetConsoleCursorInfo.

namespace {

constexpr int kConsoleOutput = 3;  // the number that stands for CONOUT$
constexpr DWORD kPromptPauseMilliseconds = 250;

HANDLE console_output = INVALID_HANDLE_VALUE;

HANDLE HandleOf(int fd) {
  HANDLE handle = INVALID_HANDLE_VALUE;
  switch (fd) {
    case 0:
      handle = GetStdHandle(STD_INPUT_HANDLE);
      break;
    case 1:
      handle = GetStdHandle(STD_OUTPUT_HANDLE);
      break;
    case 2:
      handle = GetStdHandle(STD_ERROR_HANDLE);
      break;
    case kConsoleOutput:
      handle = console_output;
      break;
    default:
      break;
  }
  return handle == nullptr ? INVALID_HANDLE_VALUE : handle;
}

bool IsConsole(HANDLE handle) {
  DWORD mode;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// Standard input's mode as found, put back at the end.
struct InputMode {
  bool saved = false;
  DWORD found = 0;
};
InputMode input_mode;

int WindowRows(const SMALL_RECT& window) { return window.Bottom - window.Top + 1; }
int WindowColumns(const SMALL_RECT& window) { return window.Right - window.Left + 1; }

// Where the screens last placed the console's cursor.
struct PlacedCursor {
  bool known = false;
  COORD at{};
};
PlacedCursor placed;

void ShowCursor(HANDLE console, bool visible) {
  CONSOLE_CURSOR_INFO info;
  if (GetConsoleCursorInfo(console, &info) == 0) return;
  info.bVisible = visible ? TRUE : FALSE;
  SetConsoleCursorInfo(console, &info);
}

// Every cell of the window blank, in attribute 07h.
void EraseWindow(HANDLE console, const SMALL_RECT& window) {
  const DWORD columns = static_cast<DWORD>(WindowColumns(window));
  for (SHORT y = window.Top; y <= window.Bottom; ++y) {
    DWORD done;
    const COORD start{window.Left, y};
    FillConsoleOutputCharacterW(console, L' ', columns, start, &done);
    FillConsoleOutputAttribute(console, kNormalAttribute, columns, start, &done);
  }
}

// The cells of run in one call, each with its glyph and with its attribute as it is: the PC
// attribute is the console's (the blink bit its bright background). Cut at the window's edges.
void WriteRun(HANDLE console, const SMALL_RECT& window, const ScreenChanges& changes,
              const CellRun& run) {
  const int columns = std::min(run.length, WindowColumns(window) - (run.column - 1));
  if (run.row > WindowRows(window) || columns <= 0) return;
  const ScreenCell* cells = &(*changes.screen)[run.row - 1][run.column - 1];
  std::basic_string<CHAR_INFO> shown(static_cast<size_t>(columns), CHAR_INFO{});
  for (size_t i = 0; i < shown.size(); ++i) {
    shown[i].Char.UnicodeChar = static_cast<wchar_t>(GlyphOf(cells[i].character));
    shown[i].Attributes = cells[i].attribute;
  }
  const SHORT left = static_cast<SHORT>(window.Left + run.column - 1);
  const SHORT top = static_cast<SHORT>(window.Top + run.row - 1);
  SMALL_RECT area{left, top, static_cast<SHORT>(left + columns - 1), top};
  WriteConsoleOutputW(console, shown.data(), COORD{static_cast<SHORT>(columns), 1}, COORD{0, 0},
                      &area);
}

// Writes every byte to the file or pipe handle; answers the failure, ERROR_SUCCESS for none.
DWORD WriteEveryByte(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
    if (WriteFile(handle, bytes.data(), wanted, &written, nullptr) != 0 && written > 0) {
      bytes.remove_prefix(written);
      continue;
    }
    const DWORD err = GetLastError();
    return written == 0 && err == ERROR_SUCCESS ? ERROR_DISK_FULL : err;
  }
  return ERROR_SUCCESS;
}

// Writes text at the console's cursor as the console writes text: CR and LF move the cursor, the
// console scrolling at its end. Answers as WriteEveryByte.
DWORD WriteConsoleText(HANDLE console, std::wstring_view text) {
  while (!text.empty()) {
    DWORD written = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<size_t>(text.size(), 1u << 28));
    if (WriteConsoleW(console, text.data(), wanted, &written, nullptr) == 0 || written == 0) {
      const DWORD err = GetLastError();
      return err == ERROR_SUCCESS ? ERROR_WRITE_FAULT : err;
    }
    text.remove_prefix(written);
  }
  return ERROR_SUCCESS;
}

}  // namespace

bool IsTerminal(int fd) { return IsConsole(HandleOf(fd)); }

int OpenControllingTerminal() {
  if (console_output == INVALID_HANDLE_VALUE) {
    console_output = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                 nullptr);
  }
  return IsConsole(console_output) ? kConsoleOutput : -1;
}

bool TerminalIsDumb() { return false; }

// A process has one console, which its console handles all belong to.
bool SameTerminal(int a, int b) { return IsTerminal(a) && IsTerminal(b); }

// The console shows no key that the program does not read; the mode is only kept, to be put
// back at the end as found.
void QuietStandardInput() {
  if (input_mode.saved) return;
  input_mode.saved = GetConsoleMode(HandleOf(0), &input_mode.found) != 0;
}

void RestoreStandardInput() {
  if (!input_mode.saved) return;
  SetConsoleMode(HandleOf(0), input_mode.found);
  input_mode.saved = false;
}

void DrawScreenChanges(int fd, const ScreenChanges& changes) {
  const HANDLE console = HandleOf(fd);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(console, &info) == 0) return;
  const SMALL_RECT& window = info.srWindow;
  for (uint32_t bell = 0; bell < changes.bells; ++bell) {
    WriteConsoleText(console, L"\a");  // the console rings, the cursor stays
  }
  if (changes.hide_cursor) ShowCursor(console, false);
  if (changes.erase) EraseWindow(console, window);
  for (const CellRun& run : changes.runs) WriteRun(console, window, changes, run);
  // Placed after drawing, which may have scrolled it out of sight, and when it moves; left where
  // text written since (a line on standard error) took it when nothing else changed.
  const COORD cursor{
      static_cast<SHORT>(window.Left + std::min(changes.cursor_column, WindowColumns(window)) - 1),
      static_cast<SHORT>(window.Top + std::min(changes.cursor_row, WindowRows(window)) - 1)};
  if (changes.state_unknown) placed = PlacedCursor{};
  if (changes.erase || !changes.runs.empty() ||
      (placed.known && (cursor.X != placed.at.X || cursor.Y != placed.at.Y))) {
    SetConsoleCursorPosition(console, cursor);
    placed = {true, cursor};
  }
  if (changes.show_cursor) ShowCursor(console, true);
}

void StartNewLine(int fd) {
  const HANDLE console = HandleOf(fd);
  if (IsConsole(console)) WriteConsoleText(console, L"\r\n");
}

void ResetTerminal(int fd) {
  const HANDLE console = HandleOf(fd);
  if (IsConsole(console)) ShowCursor(console, true);  // the console keeps no colours of a write
}

void WriteStandardOutput(std::string_view bytes, OutputFailure failure) {
  const HANDLE output = HandleOf(1);
  if (output == INVALID_HANDLE_VALUE) return;  // no standard output: redirected to nothing
  // The console takes characters: bytes written to it would be read in its code page.
  const DWORD err = IsConsole(output) ? WriteConsoleText(output, Utf16(bytes))
                                      : WriteEveryByte(output, bytes);
  if (err == ERROR_SUCCESS || failure == OutputFailure::kLost) return;
  // A reader that has gone away takes no more bytes, like a full disk; so does a handle that
  // is closed.
  const bool no_space =
      FileErrorNumber(static_cast<int>(err), FileOperation::kWriting) == kDiskFull ||
      err == ERROR_BROKEN_PIPE || err == ERROR_NO_DATA || err == ERROR_PIPE_NOT_CONNECTED ||
      err == ERROR_INVALID_HANDLE;
  if (failure == OutputFailure::kAlwaysRaised || !no_space) {
    RaiseFileError(static_cast<int>(err), FileOperation::kWriting);
  }
}

void WriteStandardError(std::string_view bytes) {
  const HANDLE errors = HandleOf(2);
  if (errors == INVALID_HANDLE_VALUE) return;
  if (IsConsole(errors)) {
    WriteConsoleText(errors, Utf16(bytes));
  } else {
    WriteEveryByte(errors, bytes);
  }
}

TerminalSize QueryTerminalSize(int fd) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(HandleOf(fd), &info) == 0) return {25, 80};
  const SMALL_RECT& window = info.srWindow;
  return {window.Bottom - window.Top + 1, window.Right - window.Left + 1};
}

// Every text bound for the console reaches it as characters (WriteStandardOutput,
// WriteStandardError), so it shows every glyph whatever its code page.
bool LocaleIsUtf8() { return true; }

namespace {

bool IsModifierOnly(WORD key) {
  switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

}  // namespace

void AwaitKeyPress() {
  const HANDLE input = HandleOf(0);
  DWORD saved;
  if (GetConsoleMode(input, &saved) == 0) return;
  Sleep(kPromptPauseMilliseconds);
  FlushConsoleInputBuffer(input);
  // Processed input off: Ctrl+C is then a key like any other, where the console allows.
  SetConsoleMode(input, saved & ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT |
                                                     ENABLE_ECHO_INPUT));
  for (;;) {
    INPUT_RECORD record;
    DWORD count = 0;
    if (ReadConsoleInputW(input, &record, 1, &count) == 0 || count == 0) break;
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
        !IsModifierOnly(record.Event.KeyEvent.wVirtualKeyCode)) {
      break;
    }
  }
  FlushConsoleInputBuffer(input);
  SetConsoleMode(input, saved);
}
