// The I/O floors of both conversions on DOS: the int 21h calls that each must make there and
// nothing else, as the POSIX and Windows floors are elsewhere, in the pieces that the DOS
// program moves (2 KiB of text at a time).
//   FLOOR 1 LIST TEXT   open, size, a seek and one 96-byte read per record, close; the text
//                       opened (created when absent), written from its start in 2 KiB pieces,
//                       cut at its end, closed
//   FLOOR 2 TEXT LIST   the text read twice in 2 KiB pieces; the list opened for reading and
//                       writing (created when absent), its size, a seek and one 96-byte write
//                       per line behind its records, close
// Any failure ends with status 1.
#include <cstdint>
#include <string_view>

#include "platform/dos/interrupts.h"

namespace {

constexpr uint16_t kRecordSize = 96;
constexpr uint16_t kLineSize = 101;
constexpr uint16_t kPiece = 2048;
char buffer[kPiece];
char names[2][80];

uint16_t Offset(const void* p) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p)); }

[[noreturn]] void Fail() {
  for (;;) DosCall({.ax = 0x4C01});
}

Registers Must(Registers r) {
  r = DosCall(r);
  if (r.carry) Fail();
  return r;
}

uint16_t OpenOrCreate(const char* name) {
  const Registers r = DosCall({.ax = 0x3D02, .dx = Offset(name)});
  if (!r.carry) return r.ax;
  return Must({.ax = 0x3C00, .cx = 0, .dx = Offset(name)}).ax;
}

uint32_t Seek(uint16_t file, uint32_t offset, uint16_t from) {
  const Registers r = Must({.ax = static_cast<uint16_t>(0x4200 | from), .bx = file,
                            .cx = static_cast<uint16_t>(offset >> 16),
                            .dx = static_cast<uint16_t>(offset)});
  return static_cast<uint32_t>(r.dx) << 16 | r.ax;
}

uint16_t Read(uint16_t file, uint16_t size) {
  return Must({.ax = 0x3F00, .bx = file, .cx = size, .dx = Offset(buffer)}).ax;
}

void Write(uint16_t file, uint16_t size) {
  if (Must({.ax = 0x4000, .bx = file, .cx = size, .dx = Offset(buffer)}).ax != size) Fail();
}

void Close(uint16_t file) { Must({.ax = 0x3E00, .bx = file}); }

uint32_t RecordCount(uint32_t size) {
  uint32_t count = size / kRecordSize;
  const uint32_t rest = size % kRecordSize;
  if (rest > kRecordSize / 2 || (rest == kRecordSize / 2 && count % 2 == 1)) ++count;
  return count;
}

void ListToText() {
  const uint16_t list = Must({.ax = 0x3D00, .dx = Offset(names[0])}).ax;
  const uint32_t count = RecordCount(Seek(list, 0, 2));
  for (uint32_t k = 0; k < count; ++k) {
    Seek(list, k * kRecordSize, 0);
    Read(list, kRecordSize);
  }
  Close(list);
  const uint16_t text = OpenOrCreate(names[1]);
  const uint32_t size = count * kLineSize;
  for (uint32_t at = 0; at < size; at += kPiece) {
    Write(text, static_cast<uint16_t>(size - at < kPiece ? size - at : kPiece));
  }
  Seek(text, size, 0);
  Must({.ax = 0x4000, .bx = text, .cx = 0});  // the cut
  Close(text);
}

void TextToList() {
  uint32_t lines = 0;
  for (int pass = 0; pass < 2; ++pass) {
    const uint16_t text = Must({.ax = 0x3D00, .dx = Offset(names[0])}).ax;
    uint32_t size = 0;
    for (uint16_t got; (got = Read(text, kPiece)) != 0;) size += got;
    Close(text);
    lines = (size + kLineSize - 1) / kLineSize;
  }
  const uint16_t list = OpenOrCreate(names[1]);
  const uint32_t first = RecordCount(Seek(list, 0, 2));
  for (uint32_t k = 0; k < lines; ++k) {
    Seek(list, (first + k) * kRecordSize, 0);
    Write(list, kRecordSize);
  }
  Close(list);
}

}  // namespace

int main() {
  char tail[128];
  const uint16_t length = FarByte(DosPspSegment, 0x80);
  for (uint16_t i = 0; i < length && i < sizeof tail; ++i) {
    tail[i] = static_cast<char>(FarByte(DosPspSegment, 0x81 + i));
  }
  const std::string_view text(tail, length < sizeof tail ? length : sizeof tail);
  size_t at = 0;
  auto word = [&] {
    while (at < text.size() && text[at] == ' ') ++at;
    const size_t begin = at;
    while (at < text.size() && text[at] != ' ' && text[at] != '\r') ++at;
    return text.substr(begin, at - begin);
  };
  const std::string_view mode = word();
  for (char* name : names) {
    const std::string_view w = word();
    if (w.empty() || w.size() >= sizeof names[0]) Fail();
    w.copy(name, w.size());
  }
  if (mode == "1") {
    ListToText();
  } else if (mode == "2") {
    TextToList();
  } else {
    Fail();
  }
  return 0;
}
