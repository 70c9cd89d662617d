/*
 * Compares the console model with a record of what the terminal shows and returns only the
 * differences, changing the record as it goes. RenderChanges settles bells, cursor visibility and
 * a pending erase first, then lets DiffRow collect runs of changed cells row by row, and last
 * places the cursor. Because the view is updated while the changes are being built, each result
 * has to be drawn, once and in order, or the view no longer matches the terminal. UnknownView
 * supplies a fresh view when that match is lost. DumbTerminalText stands apart: it translates a
 * byte stream and uses neither model nor view.
 */
#include "console/renderer.h"

#include <algorithm>

#include "platform/cp437.h"

namespace {

constexpr ScreenCell kClearedCell{};  // what the terminal's erase leaves, in default colours

// The runs of cells of row that differ from what is shown, within the first columns.
void DiffRow(ScreenChanges& changes, TerminalView& view, const TextConsole& model, int row,
             int columns) {
  // Rows and columns count from 1, as on the terminal, while the arrays count from 0.
  const auto& wanted = model.cells[row - 1];
  auto& shown = view.cells[row - 1];
  // The inner loop stops on an equal cell or past the edge, so the outer increment skips nothing
  // that differs. With columns 1, 2 and 4 changed, it stops at 3 and records {row, 1, 2}; the next
  // pass starts at 4 and records {row, 4, 1}.
  for (int column = 1; column <= columns; ++column) {
    if (wanted[column - 1] == shown[column - 1]) continue;
    const int first = column;
    for (; column <= columns && wanted[column - 1] != shown[column - 1]; ++column) {
      // Only cells inside the terminal are marked as shown. Those beyond its edge keep differing,
      // so they are drawn once a larger size is passed.
      shown[column - 1] = wanted[column - 1];
    }
    changes.runs.push_back({row, first, column - first});
  }
}

}  // namespace

TerminalView UnknownView(const TextConsole& model) {
  TerminalView view;
  view.clear_count = model.clear_count + 1;  // any count but the model's: erase first
  // Bells counted so far are taken as sounded, so a redraw does not repeat them.
  view.bell_count = model.bell_count;
  view.state_unknown = true;
  return view;
}

std::string DumbTerminalText(std::string_view bytes, bool utf8) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    // Plain char may be signed; the cast keeps 80h-FFh as the values 128-255 for the glyph lookup.
    const auto byte = static_cast<uint8_t>(c);
    if (byte == '\r' || byte == '\n' || byte == '\t' || byte == '\a' ||
        (byte >= 0x20 && byte <= 0x7E)) {
      out += c;
    } else if (byte == 0x0B || byte == 0x0C) {
      out += "\r\n";
    } else if (utf8) {
      AppendUtf8Glyph(out, byte);
    } else {
      out += AsciiStandIn(byte);
    }
  }
  return out;
}

ScreenChanges RenderChanges(const TextConsole& model, TerminalView& view, TerminalSize size) {
  ScreenChanges changes;
  // A pointer into the model, not a copy: the changes must be drawn before the model changes or
  // goes away.
  changes.screen = &model.cells;
  changes.area = {std::min(size.rows, kScreenRows), std::min(size.columns, kScreenColumns)};
  changes.state_unknown = view.state_unknown;
  // The flag is handed over once, so the next call is an ordinary update again.
  view.state_unknown = false;
  changes.bells = model.bell_count - view.bell_count;
  view.bell_count = model.bell_count;
  // Tested before view.cursor_visible is overwritten below; show_cursor needs the old value too.
  changes.hide_cursor = !model.cursor_visible && view.cursor_visible;
  if (view.clear_count != model.clear_count) {
    // One erase stands for every cell cleared; cells cleared in another attribute are drawn.
    changes.erase = true;
    // This must precede the DiffRow calls, which then find every cell that is not a default blank
    // to be different and draw it again on the erased screen.
    for (auto& row : view.cells) row.fill(kClearedCell);
    view.clear_count = model.clear_count;
  }
  for (int row = 1; row <= changes.area.rows; ++row) {
    DiffRow(changes, view, model, row, changes.area.columns);
  }
  // A cursor at row 22, column 6 on a 20 x 40 terminal is placed at row 20, column 6.
  changes.cursor_row = std::min<int>(model.cursor_row, changes.area.rows);
  changes.cursor_column = std::min<int>(model.cursor_column, changes.area.columns);
  changes.show_cursor = model.cursor_visible && !view.cursor_visible;
  view.cursor_visible = model.cursor_visible;
  return changes;
}
