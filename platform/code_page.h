// Code page 437, the character set of the program's texts and screens: the glyph of each byte
// as a Unicode character, and the byte of a Unicode character.
#pragma once

#include <cstdint>

// The glyph of byte. The control bytes 01h-1Fh and 7Fh have glyphs of their own; 00h and FFh
// are blank.
char16_t GlyphOf(uint8_t byte);

// The byte of the character c as a text of the program holds it, or -1 when code page 437 has
// none: below 80h each character is its own byte (the control characters, such as the tab and
// CR of a command, included); above, the byte whose glyph c is.
int ByteOfCharacter(char32_t c);
