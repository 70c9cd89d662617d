#include "platform/terminal.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "failure/error_messages.h"
#include "platform/file_errors.h"

// The console is drawn through the console API, never by escape sequences, which the consoles of
// older Windows and of wine show as text. The drawing that the console layer sends (its own few
// ECMA-48 sequences: CUP, SGR, ED, DECTCEM, and UTF-8 glyphs) is carried out here call by call:
// the cells with WriteConsoleOutputW, each with its attribute byte, and the cursor with
// SetConsoleCursorPosition and SetConsoleCursorInfo.

namespace {

constexpr int kConsoleOutput = 3;  // the number that stands for CONOUT$
constexpr DWORD kPromptPauseMilliseconds = 250;
constexpr WORD kNormalAttribute = 0x07;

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

// One write of the drawing carried out on a console screen buffer. Rows and columns count from 1
// at the top-left cell of the console's window.
struct Drawing {
  HANDLE console = INVALID_HANDLE_VALUE;
  SMALL_RECT window{};
  int row = 1;
  int column = 1;
  WORD attribute = kNormalAttribute;
  bool cursor_moved = false;
  // The cells drawn since the cursor last moved, written in one call.
  std::wstring run_characters;
  std::basic_string<WORD> run_attributes;
  int run_row = 1;
  int run_column = 1;
};

int WindowRows(const Drawing& d) { return d.window.Bottom - d.window.Top + 1; }
int WindowColumns(const Drawing& d) { return d.window.Right - d.window.Left + 1; }

void FlushRun(Drawing& d) {
  if (d.run_characters.empty()) return;
  const int columns = std::min<int>(static_cast<int>(d.run_characters.size()),
                                    WindowColumns(d) - d.run_column + 1);
  if (columns > 0 && d.run_row <= WindowRows(d)) {
    std::basic_string<CHAR_INFO> cells(static_cast<size_t>(columns), CHAR_INFO{});
    for (int i = 0; i < columns; ++i) {
      cells[static_cast<size_t>(i)].Char.UnicodeChar = d.run_characters[static_cast<size_t>(i)];
      cells[static_cast<size_t>(i)].Attributes = d.run_attributes[static_cast<size_t>(i)];
    }
    const SHORT left = static_cast<SHORT>(d.window.Left + d.run_column - 1);
    const SHORT top = static_cast<SHORT>(d.window.Top + d.run_row - 1);
    SMALL_RECT area{left, top, static_cast<SHORT>(left + columns - 1), top};
    WriteConsoleOutputW(d.console, cells.data(), COORD{static_cast<SHORT>(columns), 1},
                        COORD{0, 0}, &area);
  }
  d.run_characters.clear();
  d.run_attributes.clear();
}

void PutCell(Drawing& d, wchar_t character) {
  if (d.run_characters.empty()) {
    d.run_row = d.row;
    d.run_column = d.column;
  }
  d.run_characters += character;
  d.run_attributes += d.attribute;
  ++d.column;
  d.cursor_moved = true;
}

void MoveCursor(Drawing& d, int row, int column) {
  FlushRun(d);
  d.row = std::max(row, 1);
  d.column = std::max(column, 1);
  d.cursor_moved = true;
}

void EraseWindow(Drawing& d) {
  FlushRun(d);
  const DWORD columns = static_cast<DWORD>(WindowColumns(d));
  for (SHORT y = d.window.Top; y <= d.window.Bottom; ++y) {
    DWORD done;
    const COORD start{d.window.Left, y};
    FillConsoleOutputCharacterW(d.console, L' ', columns, start, &done);
    FillConsoleOutputAttribute(d.console, kNormalAttribute, columns, start, &done);
  }
}

void ShowCursor(HANDLE console, bool visible) {
  CONSOLE_CURSOR_INFO info;
  if (GetConsoleCursorInfo(console, &info) == 0) return;
  info.bVisible = visible ? TRUE : FALSE;
  SetConsoleCursorInfo(console, &info);
}

// The console's cursor at the drawing's position (column 81 stands in column 80).
void PlaceCursor(Drawing& d) {
  const int column = std::min(d.column, WindowColumns(d));
  const int row = std::min(d.row, WindowRows(d));
  SetConsoleCursorPosition(d.console, COORD{static_cast<SHORT>(d.window.Left + column - 1),
                                            static_cast<SHORT>(d.window.Top + row - 1)});
}

// CR and LF move as on a teletype, the console scrolling at its end: written as text.
void WriteControl(Drawing& d, wchar_t control) {
  FlushRun(d);
  PlaceCursor(d);
  DWORD done;
  WriteConsoleW(d.console, &control, 1, &done, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(d.console, &info) != 0) {
    d.window = info.srWindow;
    d.row = info.dwCursorPosition.Y - d.window.Top + 1;
    d.column = info.dwCursorPosition.X - d.window.Left + 1;
  }
  d.cursor_moved = false;
}

// The SGR colour numbers 0-7 and the PC palette's are each other's image under this one table.
constexpr int kPaletteOfSgr[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void SelectGraphicRendition(Drawing& d, std::string_view parameters) {
  int foreground = d.attribute & 0x0F;
  int background = (d.attribute >> 4) & 0x07;
  bool blink = (d.attribute & 0x80) != 0;
  size_t at = 0;
  do {
    const size_t end = std::min(parameters.find(';', at), parameters.size());
    int number = 0;
    for (size_t i = at; i < end; ++i) number = number * 10 + (parameters[i] - '0');
    if (number == 0) {
      foreground = 7;
      background = 0;
      blink = false;
    } else if (number == 5) {
      blink = true;
    } else if (number >= 30 && number <= 37) {
      foreground = kPaletteOfSgr[number - 30];
    } else if (number >= 90 && number <= 97) {
      foreground = 8 + kPaletteOfSgr[number - 90];
    } else if (number >= 40 && number <= 47) {
      background = kPaletteOfSgr[number - 40];
    }
    at = end + 1;
  } while (at <= parameters.size());
  // The blink bit is the console's bright background.
  d.attribute = static_cast<WORD>(foreground | background << 4 | (blink ? 0x80 : 0));
}

int Number(std::string_view text, int otherwise) {
  if (text.empty()) return otherwise;
  int number = 0;
  for (const char c : text) number = number * 10 + (c - '0');
  return number;
}

void ControlSequence(Drawing& d, std::string_view parameters, char final) {
  switch (final) {
    case 'H': {
      const size_t semicolon = parameters.find(';');
      const int row = Number(parameters.substr(0, semicolon), 1);
      const int column =
          semicolon == std::string_view::npos ? 1 : Number(parameters.substr(semicolon + 1), 1);
      MoveCursor(d, row, column);
      break;
    }
    case 'm':
      SelectGraphicRendition(d, parameters);
      break;
    case 'J':
      EraseWindow(d);
      break;
    case 'h':
    case 'l':
      if (parameters == "?25") {
        FlushRun(d);
        ShowCursor(d.console, final == 'h');
      }
      break;
    default:
      break;
  }
}

// The code point of the UTF-8 sequence at bytes[at], which at is moved past.
char32_t DecodeUtf8(std::string_view bytes, size_t& at) {
  const auto lead = static_cast<unsigned char>(bytes[at++]);
  if (lead < 0x80) return lead;
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  char32_t c = lead & (0x3F >> extra);
  for (int i = 0; i < extra && at < bytes.size(); ++i) {
    c = (c << 6) | (static_cast<unsigned char>(bytes[at++]) & 0x3F);
  }
  return c;
}

void Draw(HANDLE console, std::string_view bytes) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(console, &info) == 0) return;
  Drawing d;
  d.console = console;
  d.window = info.srWindow;
  d.row = info.dwCursorPosition.Y - d.window.Top + 1;
  d.column = info.dwCursorPosition.X - d.window.Left + 1;
  for (size_t at = 0; at < bytes.size();) {
    const char c = bytes[at];
    if (c == '\x1b' && at + 1 < bytes.size() && bytes[at + 1] == '[') {
      size_t end = at + 2;
      while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
      if (end == bytes.size()) break;
      ControlSequence(d, bytes.substr(at + 2, end - at - 2), bytes[end]);
      at = end + 1;
    } else if (c == '\a') {
      FlushRun(d);
      DWORD done;
      WriteConsoleW(console, L"\a", 1, &done, nullptr);  // the console rings, the cursor stays
      ++at;
    } else if (c == '\r' || c == '\n') {
      WriteControl(d, static_cast<wchar_t>(c));
      ++at;
    } else {
      const char32_t code = DecodeUtf8(bytes, at);
      PutCell(d, code < 0x10000 ? static_cast<wchar_t>(code) : L'?');
    }
  }
  FlushRun(d);
  if (d.cursor_moved) PlaceCursor(d);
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

void WriteToTerminal(int fd, std::string_view bytes) {
  const HANDLE console = HandleOf(fd);
  if (IsConsole(console)) Draw(console, bytes);
}

void WriteStandardOutput(std::string_view bytes, bool raise_device_error) {
  const HANDLE output = HandleOf(1);
  if (output == INVALID_HANDLE_VALUE) return;  // no standard output: redirected to nothing
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
    if (WriteFile(output, bytes.data(), wanted, &written, nullptr) != 0 && written > 0) {
      bytes.remove_prefix(written);
      continue;
    }
    const DWORD err = written == 0 && GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL
                                                                      : GetLastError();
    // A reader that has gone away takes no more bytes, like a full disk; so does a handle that
    // is closed.
    const bool no_space =
        FileErrorNumber(static_cast<int>(err), FileOperation::kWriting) == kDiskFull ||
        err == ERROR_BROKEN_PIPE || err == ERROR_NO_DATA || err == ERROR_PIPE_NOT_CONNECTED ||
        err == ERROR_INVALID_HANDLE;
    if (!no_space && raise_device_error) {
      SetFileInUse({});  // the failing call acted on no named file
      RaiseFileError(static_cast<int>(err), FileOperation::kWriting);
    }
    return;
  }
}

void WriteStandardError(std::string_view bytes) {
  const HANDLE errors = HandleOf(2);
  if (IsConsole(errors)) {
    Draw(errors, bytes);
    return;
  }
  while (!bytes.empty() && errors != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
    if (WriteFile(errors, bytes.data(), wanted, &written, nullptr) == 0 || written == 0) return;
    bytes.remove_prefix(written);
  }
}

TerminalSize QueryTerminalSize(int fd) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(HandleOf(fd), &info) == 0) return {25, 80};
  const SMALL_RECT& window = info.srWindow;
  return {window.Bottom - window.Top + 1, window.Right - window.Left + 1};
}

// The console shows every glyph that it is given as a character.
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
