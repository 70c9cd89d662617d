#include "platform/file_primitives.h"

#include <algorithm>

#include "failure/error_messages.h"
#include "platform/dos/interrupts.h"

// The int 21h file calls. DOS runs one program at a time: no locks, and no termination to hold.
// Offsets are 32-bit: the largest file is 2 GiB - 1.

namespace {

constexpr int kNotFound = 0x02;
constexpr int kAccessDenied = 0x05;
constexpr int kDosDiskFull = 0x27;
constexpr uint16_t kIsDevice = 0x80;
// The most that one read or write moves: every buffer lies in the 64 KiB data segment.
constexpr size_t kLargestTransfer = 0x8000;

uint16_t Handle(SystemFile file) { return static_cast<uint16_t>(file); }
uint16_t Offset(const void* p) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p)); }

// Makes the call; 0, or the error code of its failure.
int Call(Registers& r) {
  DosCriticalError = 0;
  r = DosCall(r);
  return r.carry ? DosErrorOf(r) : 0;
}

// Moves to offset (AL=0) or by it from the end (AL=2); at is where the file then stands.
int Seek(SystemFile file, int64_t offset, uint8_t from, int64_t& at) {
  const auto o = static_cast<uint32_t>(offset);
  Registers r{.ax = static_cast<uint16_t>(0x4200 | from), .bx = Handle(file),
              .cx = static_cast<uint16_t>(o >> 16), .dx = static_cast<uint16_t>(o)};
  const int err = Call(r);
  at = (static_cast<int64_t>(r.dx) << 16) | r.ax;
  return err;
}

int MoveTo(SystemFile file, int64_t offset) {
  int64_t at = 0;
  return offset == kInOrder ? 0 : Seek(file, offset, 0, at);
}

int Open(const DosName& z, uint16_t ax, uint16_t& handle) {
  if (!z.fits) return kDosPathNotFound;
  Registers r{.ax = ax, .cx = 0, .dx = z.offset()};
  const int err = Call(r);
  handle = r.ax;
  return err;
}

}  // namespace

Opened SystemOpen(FileName name, OpenWay way) {
  const std::string& path = LookUpName(name).path;
  if (IsBadFileName(path)) return {.error = -kBadFileName};
  const DosName z = AsciiZ(path);
  uint16_t handle = 0;
  // A file to be written is opened when it is there, so that its old bytes stay as they are,
  // and created (attribute 0) only when it is not.
  int err = Open(z, way == OpenWay::kReadExisting ? 0x3D00 : 0x3D02, handle);
  const bool created = err == kNotFound && way != OpenWay::kReadExisting;
  if (created) err = Open(z, 0x3C00, handle);
  // A directory of the name that is not there is the lookup's finding, as on Linux, where the
  // name is resolved before it is opened: no call of the system failed.
  // DOS answers "file not found" to a create in a directory that is not there.
  if (err == kDosPathNotFound || (created && err == kNotFound)) return {.error = -kPathNotFound};
  if (err != 0) return {.error = err};
  return {.file = handle, .created = created};
}

int SystemLock(SystemFile, bool) { return 0; }

int SystemDescribe(SystemFile file, FileFacts& facts) {
  Registers r{.ax = 0x4400, .bx = Handle(file)};  // the device information
  if (const int err = Call(r); err != 0) return err;
  facts.regular = (r.dx & kIsDevice) == 0;
  facts.size = 0;
  if (!facts.regular) return 0;
  // The size is where the end lies; the position is put back, for the reads in order.
  int64_t position = 0;
  if (const int err = Seek(file, 0, 1, position); err != 0) return err;
  if (const int err = Seek(file, 0, 2, facts.size); err != 0) return err;
  return MoveTo(file, position);
}

int SystemRead(SystemFile file, int64_t offset, std::span<char> into, size_t& got) {
  got = 0;
  if (const int err = MoveTo(file, offset); err != 0) return err;
  Registers r{.ax = 0x3F00, .bx = Handle(file),
              .cx = static_cast<uint16_t>(std::min(into.size(), kLargestTransfer)),
              .dx = Offset(into.data())};
  const int err = Call(r);
  if (err == 0) got = r.ax;
  return err;
}

int SystemWrite(SystemFile file, int64_t offset, std::string_view bytes, size_t& put) {
  put = 0;
  if (const int err = MoveTo(file, offset); err != 0) return err;
  Registers r{.ax = 0x4000, .bx = Handle(file),
              .cx = static_cast<uint16_t>(std::min(bytes.size(), kLargestTransfer)),
              .dx = Offset(bytes.data())};
  const int err = Call(r);
  if (err == 0) put = r.ax;  // fewer than asked: the disk is full, which the next write finds
  return err;
}

// DOS cannot set space aside without writing it.
int SystemReserve(SystemFile, int64_t) { return kCannotReserve; }

int SystemSizeLimit(int64_t& most) {
  most = 0x7FFFFFFF;
  return 0;
}

// The free clusters of the file's drive (int 21h AH=36h), in bytes.
int SystemFreeSpace(SystemFile file, int64_t& bytes) {
  constexpr uint16_t kDriveBits = 0x3F;
  Registers r{.ax = 0x4400, .bx = Handle(file)};
  if (const int err = Call(r); err != 0) return err;
  r = DosCall({.ax = 0x3600, .dx = static_cast<uint16_t>((r.dx & kDriveBits) + 1)});
  if (r.ax == 0xFFFF) return 0x0F;  // invalid drive
  bytes = static_cast<int64_t>(r.ax) * r.bx * r.cx;
  return 0;
}

// A write of no bytes (int 21h AH=40h, CX=0) ends the file where it stands.
int SystemCut(SystemFile file, int64_t size) {
  if (const int err = MoveTo(file, size); err != 0) return err;
  Registers r{.ax = 0x4000, .bx = Handle(file), .cx = 0};
  return Call(r);
}

int SystemDuplicate(SystemFile file, SystemFile& copy) {
  Registers r{.ax = 0x4500, .bx = Handle(file)};
  const int err = Call(r);
  if (err == 0) copy = r.ax;
  return err;
}

int SystemClose(SystemFile file) {
  Registers r{.ax = 0x3E00, .bx = Handle(file)};
  return Call(r);
}

int AccessDeniedCode() { return kAccessDenied; }
int NoRoomCode() { return kDosDiskFull; }
// A file that would pass 2 GiB - 1: no disk of DOS holds it.
int TooLargeCode() { return kDosDiskFull; }
bool IsWriteRefusal(int code) { return code == kAccessDenied; }

// No signals end a run on DOS.
void UndoOnTermination(void (*)()) {}
void HoldTerminations() {}
void ReleaseTerminations() {}
