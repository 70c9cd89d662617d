// What libstdc++'s headers and the compiler expect of a C library and of the C++ runtime, for one
// program without exceptions, on one thread, that DOS frees as a whole at its exit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "failure/error_messages.h"
#include "failure/program_end.h"
#include "platform/dos/interrupts.h"

extern "C" {

// Destructors of statics are not run: the program ends by int 21h AH=4Ch, and every end of a
// run closes its file itself.
void* __dso_handle = nullptr;
int __cxa_atexit(void (*)(void*), void*, void*) { return 0; }

[[noreturn]] void exit(int status) {
  for (;;) asm volatile("int $0x21" : : "a"(0x4C00 | (status & 0xFF)));
}
[[noreturn]] void abort() { exit(kExitFatal); }
void __cxa_pure_virtual() { abort(); }

// libstdc++'s reference counts skip their atomics when the program has one thread; where they
// do not, a plain add serves (a 386 has no XADD).
char __libc_single_threaded = 1;
unsigned __atomic_fetch_add_4(volatile void* at, unsigned value, int) {
  auto* word = static_cast<volatile unsigned*>(at);
  const unsigned old = *word;
  *word = old + value;
  return old;
}

// The environment is DOS's block at the segment that PSP:2Ch names: "NAME=value" texts, each
// ended by a NUL, the last by two. The value is copied into the data segment (at most 127
// bytes), where it stays until the next call.
char* getenv(const char* name) {
  static char value[128];
  const uint16_t block = FarWord(DosPspSegment, 0x2C);
  uint16_t at = 0;
  while (at < 0x8000 && FarByte(block, at) != 0) {
    uint16_t i = 0;
    while (name[i] != '\0' && FarByte(block, at + i) == static_cast<uint8_t>(name[i])) ++i;
    const bool found = name[i] == '\0' && FarByte(block, at + i) == '=';
    at = static_cast<uint16_t>(at + i);
    if (found) {
      size_t n = 0;
      for (++at; n + 1 < sizeof value && FarByte(block, at) != 0; ++n, ++at) {
        value[n] = static_cast<char>(FarByte(block, at));
      }
      value[n] = '\0';
      return value;
    }
    while (FarByte(block, at) != 0) ++at;
    ++at;
  }
  return nullptr;
}

}  // extern "C"

// new and delete over the heap (malloc is the program's own, dos.ld): memory that runs out calls
// the new handler, which ends the run (failure/program_end.h).
namespace {
std::new_handler installed_handler = nullptr;
}  // namespace

std::new_handler std::set_new_handler(std::new_handler handler) noexcept {
  const std::new_handler old = installed_handler;
  installed_handler = handler;
  return old;
}
std::new_handler std::get_new_handler() noexcept { return installed_handler; }

void* operator new(size_t size) {
  for (;;) {
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    if (installed_handler == nullptr) abort();
    installed_handler();
  }
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory, size_t) noexcept { std::free(memory); }

namespace std {
// libstdc++'s headers end through these where they would throw. A text or a table too long for
// its type is out of string space, as the entry of a build with exceptions reports it; anything
// else (a position out of range) is a fault of the program's own.
[[noreturn]] void __throw_bad_alloc() { DeliverFatalEnd(kOutOfStringSpace, {}, {}); }
[[noreturn]] void __throw_bad_array_new_length() { DeliverFatalEnd(kOutOfStringSpace, {}, {}); }
[[noreturn]] void __throw_length_error(const char*) { DeliverFatalEnd(kOutOfStringSpace, {}, {}); }
[[noreturn]] void __throw_out_of_range(const char*) { DeliverFatalEnd(kStringSpaceCorrupt, {}, {}); }
[[noreturn]] void __throw_out_of_range_fmt(const char*, ...) {
  DeliverFatalEnd(kStringSpaceCorrupt, {}, {});
}
[[noreturn]] void __throw_logic_error(const char*) { DeliverFatalEnd(kStringSpaceCorrupt, {}, {}); }
[[noreturn]] void __throw_invalid_argument(const char*) {
  DeliverFatalEnd(kStringSpaceCorrupt, {}, {});
}
[[noreturn]] void __throw_bad_function_call() { DeliverFatalEnd(kStringSpaceCorrupt, {}, {}); }
}  // namespace std
