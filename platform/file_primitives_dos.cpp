#include "platform/file_primitives.h"

#include <algorithm>

#include "failure/error_messages.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/interrupts.h"

// DOS runs one program at a time: no locks, and no termination to hold.

namespace {

constexpr int kNotFound = 0x02;
constexpr int kAccessDenied = 0x05;
constexpr int32_t kIsDevice = 0x80;

uint16_t Handle(SystemFile file) { return static_cast<uint16_t>(file); }

// Offsets are 32-bit: a list longer than 2 GiB - 1 is refused above, by its record count.
int MoveTo(SystemFile file, int64_t offset) {
  if (offset == kInOrder) return 0;
  int64_t at = 0;
  return DosSeek(Handle(file), offset, false, at);
}

}  // namespace

Opened SystemOpen(FileName name, OpenWay way) {
  const std::string path(LookUpName(name).path);
  if (IsBadFileName(path)) return {.error = -kBadFileName};
  uint16_t handle = 0;
  if (way == OpenWay::kReadExisting) {
    if (const int err = DosOpen(path, false, handle); err != 0) return {.error = err};
    return {.file = handle};
  }
  // Opened when it is there, so that its old bytes stay as they are; created only when not.
  int err = DosOpen(path, true, handle);
  const bool created = err == kNotFound;
  if (created) err = DosCreate(path, handle);
  if (err != 0) return {.error = err};
  return {.file = handle, .created = created};
}

int SystemLock(SystemFile, bool) { return 0; }

int SystemDescribe(SystemFile file, FileFacts& facts) {
  const int32_t information = DosDeviceInformation(Handle(file));
  facts.regular = information >= 0 && (information & kIsDevice) == 0;
  facts.size = 0;
  if (!facts.regular) return 0;
  // The size is where the end lies; the position is put back, for the reads in order.
  Registers r = DosCall({.ax = 0x4201, .bx = Handle(file)});
  if (r.carry) return DosErrorOf(r);
  const int64_t position = (static_cast<int64_t>(r.dx) << 16) | r.ax;
  if (const int err = DosSeek(Handle(file), 0, true, facts.size); err != 0) return err;
  return MoveTo(file, position);
}

int SystemRead(SystemFile file, int64_t offset, std::span<char> into, size_t& got) {
  got = 0;
  if (const int err = MoveTo(file, offset); err != 0) return err;
  uint32_t done = 0;
  const auto size = static_cast<uint32_t>(std::min<size_t>(into.size(), 0x8000));
  const int err = DosRead(Handle(file), into.data(), size, done);
  got = done;
  return err;
}

int SystemWrite(SystemFile file, int64_t offset, std::string_view bytes, size_t& put) {
  put = 0;
  if (const int err = MoveTo(file, offset); err != 0) return err;
  const auto size = static_cast<uint16_t>(std::min<size_t>(bytes.size(), 0x8000));
  const Registers r = DosCall({.ax = 0x4000, .bx = Handle(file), .cx = size,
                               .dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(bytes.data()))});
  if (r.carry) return DosErrorOf(r);
  put = r.ax;  // fewer than asked: the disk is full, which the next write finds
  return 0;
}

// DOS cannot set space aside without writing it.
int SystemReserve(SystemFile, int64_t) { return kCannotReserve; }

int SystemCut(SystemFile file, int64_t size) { return DosCutAt(Handle(file), size); }

int SystemDuplicate(SystemFile file, SystemFile& copy) {
  const Registers r = DosCall({.ax = 0x4500, .bx = Handle(file)});
  if (r.carry) return DosErrorOf(r);
  copy = r.ax;
  return 0;
}

int SystemClose(SystemFile file) { return DosClose(Handle(file)); }

int AccessDeniedCode() { return kAccessDenied; }
int NoRoomCode() { return kDosDiskFull; }
bool IsWriteRefusal(int code) { return code == kAccessDenied; }

// No signals end a run on DOS.
void UndoOnTermination(void (*)()) {}
void HoldTerminations() {}
void ReleaseTerminations() {}
