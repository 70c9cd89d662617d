// Turning the console model into what a terminal is sent: the ECMA-48 sequences that bring a
// terminal showing one state of the model up to date with the model as it is now.
//
// Every changed cell is drawn at an explicit position (CUP), so the terminal's own wrapping and
// scrolling never decide anything; cells outside a terminal smaller than 80 x 25 are not drawn.
// Attribute 07h is the terminal's default colours (SGR 0); other colours are the PC palette in
// SGR 30-37/90-97 and 40-47; the blink bit is SGR 5. The cursor is hidden (DECTCEM) before
// drawing when the model hides it, placed where the model's cursor stands (column 81 in column
// 80) and shown when the model shows it. The bytes always end with the default colours, so
// nothing leaks into what the shell prints next.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/text_console.h"
#include "platform/terminal.h"

// What the terminal shows now, as far as the renderer has drawn it.
struct TerminalView {
  std::array<std::array<ConsoleCell, kScreenColumns>, kScreenRows> cells{};  // assumed blank
  uint32_t clear_count = 0;  // the model's clear_count and bell_count already shown
  uint32_t bell_count = 0;
  int attribute = -1;  // the attribute whose SGR is in effect; -1 unknown
  int cursor_row = 0;  // where the terminal's cursor stands; 0 unknown
  int cursor_column = 0;
  bool cursor_visible = true;
};

// The bytes that make the terminal show model; view is updated to what it then shows. Glyphs are
// UTF-8 when locale_is_utf8() says so (asked only when a cell is drawn), else ASCII stand-ins.
std::string RenderChanges(const TextConsole& model, TerminalView& view, TerminalSize size,
                          bool (*locale_is_utf8)());

// A view in which RenderChanges draws the whole of model anew, whatever the terminal shows: it
// erases the screen and draws every cell and the cursor (no bells).
TerminalView UnknownView(const TextConsole& model);

// The redirected stream's bytes as a terminal that cannot be positioned (TERM=dumb) is sent
// them: CR, LF, tab and BEL as they are, 0Bh and 0Ch as CR LF, 20h-7Eh as they are, and every
// other byte as its glyph (UTF-8 when utf8 is set) or ASCII stand-in, so that no byte of a text
// acts as a terminal command.
std::string DumbTerminalText(std::string_view bytes, bool utf8);

// The SGR parameters of an attribute: "0" for 07h, "0;5" for 87h, "0;30;47" for 70h.
std::string SgrParameters(uint8_t attribute);
