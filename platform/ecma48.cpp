#include "platform/ecma48.h"

#include "platform/cp437.h"

namespace {

// Redrawing up to this many unchanged cells costs less than positioning the cursor past them.
constexpr int kLongestRedrawnGap = 4;

void MoveTo(std::string& out, Ecma48Terminal& terminal, int row, int column) {
  out += "\x1b[";
  out += std::to_string(row);
  if (column > 1) {
    out += ';';
    out += std::to_string(column);
  }
  out += 'H';
  terminal.cursor_row = row;
  terminal.cursor_column = column;
}

void UseAttribute(std::string& out, Ecma48Terminal& terminal, uint8_t attribute) {
  if (terminal.attribute == attribute) return;
  out += "\x1b[";
  out += SgrParameters(attribute);
  out += 'm';
  terminal.attribute = attribute;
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

// A cursor a few cells to the left on the run's row is moved by drawing the cells between again,
// as the screen holds them.
void DrawRun(std::string& out, Ecma48Terminal& terminal, Glyphs& glyphs,
             const ScreenChanges& changes, const CellRun& run) {
  const auto& cells = (*changes.screen)[run.row - 1];
  for (int column = run.column; column < run.column + run.length; ++column) {
    const bool near = terminal.cursor_row == run.row && terminal.cursor_column >= 1 &&
                      terminal.cursor_column <= column &&
                      column - terminal.cursor_column <= kLongestRedrawnGap;
    if (!near) MoveTo(out, terminal, run.row, column);
    for (int c = terminal.cursor_column; c <= column; ++c) {
      UseAttribute(out, terminal, cells[c - 1].attribute);
      AppendGlyph(out, glyphs, cells[c - 1].character);
    }
    // After the last column of the area the terminal's cursor waits to wrap.
    terminal.cursor_column = column < changes.area.columns ? column + 1 : 0;
  }
}

}  // namespace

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

std::string Ecma48Changes(const ScreenChanges& changes, Ecma48Terminal& terminal,
                          bool (*locale_is_utf8)()) {
  if (changes.state_unknown) terminal = Ecma48Terminal{};
  std::string out(changes.bells, '\a');
  if (changes.hide_cursor) out += "\x1b[?25l";
  if (changes.erase) {
    UseAttribute(out, terminal, kNormalAttribute);
    out += "\x1b[2J";
  }
  Glyphs glyphs{locale_is_utf8};
  for (const CellRun& run : changes.runs) DrawRun(out, terminal, glyphs, changes, run);
  if (terminal.attribute != kNormalAttribute && terminal.attribute != -1) {
    UseAttribute(out, terminal, kNormalAttribute);
  }
  // A cursor that no byte has been sent for yet stays where it is.
  const bool cursor_known = terminal.cursor_row != 0;
  if ((!out.empty() || cursor_known) && (terminal.cursor_row != changes.cursor_row ||
                                         terminal.cursor_column != changes.cursor_column)) {
    MoveTo(out, terminal, changes.cursor_row, changes.cursor_column);
  }
  if (changes.show_cursor) out += "\x1b[?25h";
  return out;
}
