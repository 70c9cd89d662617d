/*
 * Carries out file calls by loading registers for int 21h and reading the carry flag and AX back.
 * Call and DosWrite clear DosCriticalError before an interrupt, since DosErrorOf could otherwise
 * report an error left by an earlier call. Reads and writes loop over pieces, and DosCutAt builds
 * on DosSeek.
 */
#include "platform/dos/dos_files.h"

#include <algorithm>

#include "platform/dos/interrupts.h"

namespace {

uint16_t Offset(const void* p) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p)); }

int Failure(const Registers& r) { return r.carry ? DosErrorOf(r) : 0; }

Registers Call(Registers r) {
  DosCriticalError = 0;
  return DosCall(r);
}

int OpenOrCreate(uint16_t ax, uint16_t cx, const std::string& name, uint16_t& handle) {
  // Named, so that the text DX points to lives until the call is over.
  const std::string z = name + '\0';
  const Registers r = Call({.ax = ax, .cx = cx, .dx = Offset(z.data())});
  if (!r.carry) handle = r.ax;
  return Failure(r);
}

// The count must fit the 16 bits of CX: 50000 bytes go as 32768 and then 17232.
constexpr uint32_t kPiece = 0x8000;

}  // namespace

int DosOpen(const std::string& name, bool write, uint16_t& handle) {
  return OpenOrCreate(write ? 0x3D02 : 0x3D00, 0, name, handle);
}

int DosCreate(const std::string& name, uint16_t& handle) {
  return OpenOrCreate(0x3C00, 0, name, handle);
}

int DosClose(uint16_t handle) { return Failure(Call({.ax = 0x3E00, .bx = handle})); }

int DosSeek(uint16_t handle, int64_t offset, bool from_end, int64_t& at) {
  // Two's complement keeps a negative offset whole: -1 goes as CX=FFFFh, DX=FFFFh.
  const auto o = static_cast<uint32_t>(offset);
  const Registers r = Call({.ax = static_cast<uint16_t>(from_end ? 0x4202 : 0x4200), .bx = handle,
                            .cx = static_cast<uint16_t>(o >> 16), .dx = static_cast<uint16_t>(o)});
  // DX holds the high half: DX=1 and AX=2 give 65538.
  if (!r.carry) at = (static_cast<int64_t>(r.dx) << 16) | r.ax;
  return Failure(r);
}

int DosRead(uint16_t handle, char* into, uint32_t size, uint32_t& done) {
  done = 0;
  while (done < size) {
    const auto piece = static_cast<uint16_t>(std::min(size - done, kPiece));
    const Registers r = Call({.ax = 0x3F00, .bx = handle, .cx = piece, .dx = Offset(into + done)});
    if (r.carry) return DosErrorOf(r);
    done += r.ax;
    if (r.ax < piece) break;  // the end of the file, or all that a device had
  }
  return 0;
}

int DosWrite(uint16_t handle, const char* from, uint32_t size, uint16_t segment) {
  uint32_t done = 0;
  while (done < size) {
    const auto piece = static_cast<uint16_t>(std::min(size - done, kPiece));
    const Registers asked{.ax = 0x4000, .bx = handle, .cx = piece, .dx = Offset(from + done)};
    DosCriticalError = 0;
    const Registers r = segment != 0 ? DosCallWithSegment(asked, segment) : DosCall(asked);
    if (r.carry) return DosErrorOf(r);
    if (r.ax < piece) return kDosDiskFull;
    done += r.ax;
  }
  return 0;
}

int DosCutAt(uint16_t handle, int64_t offset) {
  int64_t at = 0;
  // The cut falls at the file position, so the seek has to succeed first.
  if (const int err = DosSeek(handle, offset, false, at); err != 0) return err;
  return Failure(Call({.ax = 0x4000, .bx = handle, .cx = 0}));
}

int32_t DosDeviceInformation(uint16_t handle) {
  const Registers r = Call({.ax = 0x4400, .bx = handle});
  // DX lies in 0 to FFFFh, so -1 cannot be mistaken for it.
  return r.carry ? -1 : r.dx;
}
