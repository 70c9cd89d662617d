// The glyphs of code page 437, the character set of the console's cells, as a terminal can show
// them: in UTF-8, or as plain ASCII where the terminal's character set is not UTF-8.
#pragma once

#include <cstdint>
#include <string>

// Appends the UTF-8 bytes of the glyph of byte (1 to 3 bytes). 00h and FFh are blank glyphs.
void AppendUtf8Glyph(std::string& out, uint8_t byte);

// 20h-7Eh stand for themselves; 10h, 11h and C4h (the arrow of the progress line) become '>',
// '<' and '-', the blank glyphs 00h and FFh a blank, every other byte '?'.
char AsciiStandIn(uint8_t byte);
