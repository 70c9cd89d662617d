// The DOS and BIOS services, called by software interrupt (int 21h, 10h, 16h), and memory
// outside the data segment read and written through FS. Only the DOS sources of platform/
// include this.
#pragma once

#include <cstdint>
#include <string_view>

struct Registers {
  uint16_t ax = 0;
  uint16_t bx = 0;
  uint16_t cx = 0;
  uint16_t dx = 0;
  uint16_t si = 0;
  uint16_t di = 0;
  bool carry = false;  // set by DOS on a failure: ax is then the error code
};

// Calls interrupt number with the registers, DS and ES at the data segment, and answers them
// as the call left them.
template <uint8_t number>
inline void Interrupt(Registers& r) {
  uint8_t carry = 0;
  asm volatile("int %[n]\n\tsetc %[carry]"
               : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si), "+D"(r.di),
                 [carry] "=m"(carry)
               : [n] "i"(number)
               : "memory", "cc");
  r.carry = carry != 0;
}

inline Registers DosCall(Registers r) {
  Interrupt<0x21>(r);
  return r;
}

// The byte or word at segment:offset, and stores to it. g++ takes ES to be DS, so FS serves.
inline uint8_t FarByte(uint16_t segment, uint16_t offset) {
  uint8_t value;
  asm volatile("mov %[seg], %%fs\n\tmovb %%fs:(%k[off]), %[v]"
               : [v] "=q"(value)
               : [seg] "rm"(segment), [off] "r"(static_cast<uint32_t>(offset))
               : "memory");
  return value;
}
inline uint16_t FarWord(uint16_t segment, uint16_t offset) {
  return static_cast<uint16_t>(FarByte(segment, offset) |
                               FarByte(segment, static_cast<uint16_t>(offset + 1)) << 8);
}
inline void StoreFarWord(uint16_t segment, uint16_t offset, uint16_t value) {
  asm volatile("mov %[seg], %%fs\n\tmovw %[v], %%fs:(%k[off])"
               :
               : [seg] "rm"(segment), [off] "r"(static_cast<uint32_t>(offset)), [v] "r"(value)
               : "memory");
}
// Copies size bytes between the data segment and segment:offset.
inline void CopyFromFar(void* to, uint16_t segment, uint16_t offset, uint16_t size) {
  auto* t = static_cast<uint8_t*>(to);
  for (uint16_t i = 0; i < size; ++i) t[i] = FarByte(segment, static_cast<uint16_t>(offset + i));
}
inline void CopyToFar(uint16_t segment, uint16_t offset, const void* from, uint16_t size) {
  const auto* f = static_cast<const uint8_t*>(from);
  for (uint16_t i = 0; i < size; ++i) {
    asm volatile("mov %[seg], %%fs\n\tmovb %[v], %%fs:(%k[off])"
                 :
                 : [seg] "rm"(segment), [off] "r"(static_cast<uint32_t>(offset + i)),
                   [v] "q"(f[i])
                 : "memory");
  }
}

// A name as DOS takes it, NUL-ended in the data segment. DOS's longest path is far shorter
// than the room here; a longer name is not found (error 03h).
struct DosName {
  char text[128];
  bool fits;
  uint16_t offset() const { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(text)); }
};
// name and then suffix.
DosName AsciiZ(std::string_view name, std::string_view suffix = {});
inline constexpr int kDosPathNotFound = 0x03;

// The PSP's segment, saved by the start-up.
extern "C" uint16_t DosPspSegment;

// The DOS error code of the last critical error (int 24h), which the handler fails; 0 none.
extern "C" volatile uint8_t DosCriticalError;

// The error code of a call that failed (carry set): a failure at int 24h is the critical
// error's own.
inline int DosErrorOf(const Registers& r) {
  constexpr uint16_t kFailedAtCriticalError = 0x53;
  if (r.ax == kFailedAtCriticalError && DosCriticalError != 0) return DosCriticalError;
  return r.ax;
}

// The break keys (int 23h, 1Bh) ignored and critical errors failed (int 24h) from the first
// call until the second; each safe to call twice.
extern "C" void DosTakeInterrupts();
extern "C" void DosRestoreInterrupts();
