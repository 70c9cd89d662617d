/*
 * Turns a byte of a console cell into text, either by cutting the code from GlyphOf into UTF-8 by
 * hand or by a small table of ASCII characters.
 */
#include "platform/cp437.h"

#include "platform/code_page.h"

void AppendUtf8Glyph(std::string& out, uint8_t byte) {
  const char16_t code = GlyphOf(byte);
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    // A code of 2500h goes out as E2h 94h 80h.
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

char AsciiStandIn(uint8_t byte) {
  if (byte >= 0x20 && byte <= 0x7E) return static_cast<char>(byte);
  switch (byte) {
    case 0x10:
      return '>';
    case 0x11:
      return '<';
    case 0xC4:
      return '-';
    case 0x00:
    case 0xFF:
      return ' ';
    default:
      return '?';
  }
}
