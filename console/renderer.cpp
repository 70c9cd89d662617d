#include "console/renderer.h"

#include <algorithm>

#include "console/cp437.h"

namespace {

// Redrawing up to this many unchanged cells costs less than positioning the cursor past them.
constexpr int kLongestRedrawnGap = 4;

constexpr ConsoleCell kClearedCell{};  // what the terminal's erase leaves, in default colours

void AppendNumber(std::string& out, int number) { out += std::to_string(number); }

void MoveTo(std::string& out, TerminalView& view, int row, int column) {
  out += "\x1b[";
  AppendNumber(out, row);
  if (column > 1) {
    out += ';';
    AppendNumber(out, column);
  }
  out += 'H';
  view.cursor_row = row;
  view.cursor_column = column;
}

void UseAttribute(std::string& out, TerminalView& view, uint8_t attribute) {
  if (view.attribute == attribute) return;
  out += "\x1b[";
  out += SgrParameters(attribute);
  out += 'm';
  view.attribute = attribute;
}

struct Glyphs {
  bool (*locale_is_utf8)();
  int utf8 = -1;  // unknown until the first glyph is drawn
};

void AppendGlyph(std::string& out, Glyphs& glyphs, uint8_t byte) {
  if (glyphs.utf8 < 0) glyphs.utf8 = glyphs.locale_is_utf8() ? 1 : 0;
  if (glyphs.utf8 == 1) {
    AppendUtf8Glyph(out, byte);
  } else {
    out += AsciiStandIn(byte);
  }
}

void DrawRow(std::string& out, TerminalView& view, Glyphs& glyphs, const TextConsole& model,
             int row, int columns) {
  const auto& wanted = model.cells[row - 1];
  auto& shown = view.cells[row - 1];
  for (int column = 1; column <= columns; ++column) {
    if (wanted[column - 1] == shown[column - 1]) continue;
    const bool near = view.cursor_row == row && view.cursor_column >= 1 &&
                      view.cursor_column <= column &&
                      column - view.cursor_column <= kLongestRedrawnGap;
    if (!near) MoveTo(out, view, row, column);
    for (int c = view.cursor_column; c <= column; ++c) {
      UseAttribute(out, view, wanted[c - 1].attribute);
      AppendGlyph(out, glyphs, wanted[c - 1].character);
      shown[c - 1] = wanted[c - 1];
    }
    // After the last column of the terminal (or of the model) its cursor waits to wrap.
    view.cursor_column = column < columns ? column + 1 : 0;
  }
}

}  // namespace

TerminalView UnknownView(const TextConsole& model) {
  TerminalView view;
  view.clear_count = model.clear_count + 1;  // any count but the model's: erase first
  view.bell_count = model.bell_count;
  return view;
}

std::string DumbTerminalText(std::string_view bytes, bool utf8) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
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

std::string SgrParameters(uint8_t attribute) {
  // The ECMA-48 colour of each PC palette colour 0-7 (black, blue, green, cyan, red, magenta,
  // brown, light grey).
  static constexpr int kSgrColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  std::string parameters = "0";
  if (foreground != 7 || background != 0) {
    parameters += ';';
    parameters += std::to_string((foreground < 8 ? 30 : 90) + kSgrColour[foreground % 8]);
    parameters += ';';
    parameters += std::to_string(40 + kSgrColour[background]);
  }
  if (attribute & 0x80) parameters += ";5";
  return parameters;
}

std::string RenderChanges(const TextConsole& model, TerminalView& view, TerminalSize size,
                          bool (*locale_is_utf8)()) {
  std::string out;
  for (; view.bell_count != model.bell_count; ++view.bell_count) out += '\a';
  if (!model.cursor_visible && view.cursor_visible) {
    out += "\x1b[?25l";
    view.cursor_visible = false;
  }
  if (view.clear_count != model.clear_count) {
    // One erase stands for every cell cleared; cells cleared in another attribute are drawn.
    UseAttribute(out, view, kNormalAttribute);
    out += "\x1b[2J";
    for (auto& row : view.cells) row.fill(kClearedCell);
    view.clear_count = model.clear_count;
  }

  const int rows = std::min(size.rows, kScreenRows);
  const int columns = std::min(size.columns, kScreenColumns);
  Glyphs glyphs{locale_is_utf8};
  for (int row = 1; row <= rows; ++row) DrawRow(out, view, glyphs, model, row, columns);
  if (view.attribute != kNormalAttribute && view.attribute != -1) {
    UseAttribute(out, view, kNormalAttribute);
  }

  const int cursor_row = std::min<int>(model.cursor_row, rows);
  const int cursor_column = std::min<int>(model.cursor_column, columns);
  const bool cursor_known = view.cursor_row != 0;
  if ((!out.empty() || cursor_known) &&
      (view.cursor_row != cursor_row || view.cursor_column != cursor_column)) {
    MoveTo(out, view, cursor_row, cursor_column);
  }
  if (model.cursor_visible && !view.cursor_visible) {
    out += "\x1b[?25h";
    view.cursor_visible = true;
  }
  return out;
}
