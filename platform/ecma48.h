// The screen's changes as a terminal that speaks ECMA-48 is sent them.
//
// Every changed cell is drawn at an explicit position (CUP), so the terminal's own wrapping and
// scrolling never decide anything. Attribute 07h is the terminal's default colours (SGR 0); other
// colours are the PC palette in SGR 30-37/90-97 and 40-47; the blink bit is SGR 5. The cursor is
// hidden and shown with DECTCEM. The bytes always end with the default colours, so nothing leaks
// into what the shell prints next.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/terminal.h"

// What the terminal was last sent: the attribute whose SGR is in effect (-1 unknown) and where its
// cursor stands (row 0 unknown; column 0 after the last column, where it waits to wrap).
struct Ecma48Terminal {
  int attribute = -1;
  int cursor_row = 0;
  int cursor_column = 0;
};

// The bytes that carry out changes on a terminal in the state terminal, which is updated. Glyphs
// are UTF-8 when locale_is_utf8() says so (asked only when a cell is drawn), else ASCII stand-ins.
std::string Ecma48Changes(const ScreenChanges& changes, Ecma48Terminal& terminal,
                          bool (*locale_is_utf8)());

// The SGR parameters of an attribute: "0" for 07h, "0;5" for 87h, "0;30;47" for 70h.
std::string SgrParameters(uint8_t attribute);

// What a termination or a stop sends: default colours, the cursor shown.
inline constexpr std::string_view kEcma48Reset = "\x1b[0m\x1b[?25h";
