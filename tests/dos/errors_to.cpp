// ERRTO.EXE FILE PROGRAM TAIL: runs PROGRAM with the command tail TAIL and its standard error
// in FILE (created anew), and ends with PROGRAM's exit status. COMMAND cannot redirect handle 2;
// the tests read what the DOS program writes there from FILE.
#include <cstdint>
#include <string_view>

#include "platform/dos/interrupts.h"

namespace {

// The exec parameter block of int 21h AX=4B00h: the environment (0: the parent's), the command
// tail and two FCBs, as far pointers.
struct [[gnu::packed]] ExecBlock {
  uint16_t environment;
  uint16_t tail_offset, tail_segment;
  uint16_t fcb1_offset, fcb1_segment;
  uint16_t fcb2_offset, fcb2_segment;
};

char tail[128];  // the length byte, the text, CR
char program[80];
char file[80];
char fcb[16];
ExecBlock block;

uint16_t Offset(const void* p) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p)); }

uint16_t DataSegment() {
  uint16_t ds;
  asm volatile("mov %%ds, %0" : "=r"(ds));
  return ds;
}

// Runs the program; its status, or -1 when DOS could not start it. EXEC keeps no register but
// CS and IP, so SS, SP and DS are kept in the code segment around it.
int Exec() {
  uint16_t ax = 0x4B00;
  uint16_t bx = Offset(&block);
  uint16_t dx = Offset(program);
  uint8_t failed = 0;
  asm volatile(
      "pushl %%ebp\n\t"
      "pushw %%ds\n\t"
      "pushw %%es\n\t"
      "jmp 1f\n"
      "2: .word 0, 0\n"
      "1:\n\t"
      "movw %%ss, %%cs:2b\n\t"
      "movw %%sp, %%cs:2b+2\n\t"
      "int $0x21\n\t"
      "cli\n\t"
      "movw %%cs:2b, %%ss\n\t"
      "movw %%cs:2b+2, %%sp\n\t"
      "sti\n\t"
      "movzwl %%sp, %%esp\n\t"
      "popw %%es\n\t"
      "popw %%ds\n\t"
      "popl %%ebp\n\t"
      "setc %[failed]"
      : "+a"(ax), "+b"(bx), "+d"(dx), [failed] "=m"(failed)
      :
      : "cx", "si", "di", "memory", "cc");
  if (failed) return -1;
  return DosCall({.ax = 0x4D00}).ax & 0xFF;  // the child's status
}

// The next word of the PSP's command tail from at on.
std::string_view Word(std::string_view text, size_t& at) {
  while (at < text.size() && text[at] == ' ') ++at;
  const size_t begin = at;
  while (at < text.size() && text[at] != ' ') ++at;
  return text.substr(begin, at - begin);
}

}  // namespace

int main() {
  char own[128];
  const uint16_t length = FarByte(DosPspSegment, 0x80);
  for (uint16_t i = 0; i < length && i < sizeof own; ++i) own[i] = static_cast<char>(FarByte(DosPspSegment, 0x81 + i));
  const std::string_view text(own, length < sizeof own ? length : sizeof own);
  size_t at = 0;
  const std::string_view file_name = Word(text, at);
  const std::string_view program_name = Word(text, at);
  if (file_name.empty() || program_name.empty() || file_name.size() >= sizeof file ||
      program_name.size() >= sizeof program) {
    return 254;
  }
  file_name.copy(file, file_name.size());
  program_name.copy(program, program_name.size());
  const std::string_view rest = text.substr(at);
  tail[0] = static_cast<char>(rest.size());
  rest.copy(tail + 1, rest.size());
  tail[1 + rest.size()] = '\r';

  const Registers created = DosCall({.ax = 0x3C00, .cx = 0, .dx = Offset(file)});
  if (created.carry) return 254;
  DosCall({.ax = 0x4600, .bx = created.ax, .cx = 2});  // handle 2 becomes the file
  DosCall({.ax = 0x3E00, .bx = created.ax});
  const uint16_t ds = DataSegment();
  block = {0, Offset(tail), ds, Offset(fcb), ds, Offset(fcb), ds};
  const int status = Exec();
  return status < 0 ? 253 : status;
}
