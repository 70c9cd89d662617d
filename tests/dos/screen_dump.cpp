// SCRNDUMP.EXE FILE: writes the text screen to FILE as the tests read it: the 2000 cells of the
// buffer (character, attribute), then the cursor's row and column (from 0), whether it is hidden
// and the video mode, one byte each.
#include <cstdint>

#include "platform/dos/interrupts.h"

namespace {
uint8_t dump[4004];
char name[80];
uint16_t Offset(const void* p) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p)); }
}  // namespace

int main() {
  const uint16_t length = FarByte(DosPspSegment, 0x80);
  uint16_t size = 0;
  for (uint16_t i = 0; i < length && size + 1u < sizeof name; ++i) {
    const char c = static_cast<char>(FarByte(DosPspSegment, 0x81 + i));
    if (c != ' ') name[size++] = c;
  }
  Registers video{.ax = 0x0F00};
  Interrupt<0x10>(video);
  const uint8_t mode = static_cast<uint8_t>(video.ax);
  const uint16_t buffer = mode == 7 ? 0xB000 : 0xB800;
  CopyFromFar(dump, buffer, 0, 4000);
  Registers cursor{.ax = 0x0300, .bx = 0};
  Interrupt<0x10>(cursor);
  dump[4000] = static_cast<uint8_t>(cursor.dx >> 8);
  dump[4001] = static_cast<uint8_t>(cursor.dx);
  dump[4002] = (cursor.cx & 0x2000) != 0;
  dump[4003] = mode;
  const Registers created = DosCall({.ax = 0x3C00, .cx = 0, .dx = Offset(name)});
  if (created.carry) return 1;
  DosCall({.ax = 0x4000, .bx = created.ax, .cx = sizeof dump, .dx = Offset(dump)});
  DosCall({.ax = 0x3E00, .bx = created.ax});
  return 0;
}
