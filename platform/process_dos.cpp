#include "platform/process.h"

#include "platform/dos/interrupts.h"

// DOS hands every program its three standard handles, open.
void OpenClosedStandardStreams() {}

// The command tail as typed: its length at PSP:80h, its text from 81h up to the CR. DOS gives
// the bytes of the code page, which are the characters typed.
bool SystemCommandTail(std::string& text, std::string& typed) {
  const uint8_t length = FarByte(DosPspSegment, 0x80);
  text.clear();
  for (uint16_t at = 0; at < length && at < 127; ++at) {
    const char c = static_cast<char>(FarByte(DosPspSegment, static_cast<uint16_t>(0x81 + at)));
    if (c == '\r') break;
    text += c;
  }
  typed = text;
  return true;
}
