// Turning the console model into the changes that bring a terminal showing one state of the model
// up to date with the model as it is now: runs of changed cells, the bells, an erase and the
// cursor (platform/terminal.h), which each system draws by its own means.
//
// Cells outside a terminal smaller than 80 x 25 are not drawn; the cursor stands in the nearest
// cell inside it (column 81 in column 80). The cursor is hidden before drawing when the model
// hides it, and shown after when the model shows it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/text_console.h"
#include "platform/terminal.h"

// What the terminal shows now, as far as the renderer has drawn it.
struct TerminalView {
  ScreenCells cells{};  // assumed blank
  uint32_t clear_count = 0;  // the model's clear_count and bell_count already shown
  uint32_t bell_count = 0;
  bool cursor_visible = true;
  bool state_unknown = false;  // the terminal may show anything: see UnknownView
};

// The changes that make the terminal show model (their cells are model's); view is updated to
// what the terminal then shows.
ScreenChanges RenderChanges(const TextConsole& model, TerminalView& view, TerminalSize size);

// A view in which RenderChanges draws the whole of model anew, whatever the terminal shows: it
// erases the screen and draws every cell and the cursor (no bells), assuming nothing of the
// terminal's state.
TerminalView UnknownView(const TextConsole& model);

// The redirected stream's bytes as a terminal that cannot be positioned (TERM=dumb) is sent
// them: CR, LF, tab and BEL as they are, 0Bh and 0Ch as CR LF, 20h-7Eh as they are, and every
// other byte as its glyph (UTF-8 when utf8 is set) or ASCII stand-in, so that no byte of a text
// acts as a terminal command.
std::string DumbTerminalText(std::string_view bytes, bool utf8);
