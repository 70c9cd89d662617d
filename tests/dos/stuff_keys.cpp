// KEYS.EXE TEXT: puts the characters of TEXT into the BIOS's keyboard buffer (int 16h AH=05h), as
// if they had been typed; "~" stands for Enter. DOSBox without a keyboard gives a program no key
// otherwise.
#include <cstdint>

#include "platform/dos/interrupts.h"

int main() {
  const uint16_t length = FarByte(DosPspSegment, 0x80);
  for (uint16_t i = 1; i < length; ++i) {  // the blank after the program's name skipped
    const uint8_t c = FarByte(DosPspSegment, 0x81 + i);
    if (c == '\r') break;
    Registers key{.ax = 0x0500, .cx = static_cast<uint16_t>(c == '~' ? 0x1C0D : c)};
    Interrupt<0x16>(key);
  }
  return 0;
}
