// What the C++ runtime (libsupc++ and the unwinder, built from GCC's sources) and libstdc++'s
// headers expect of a C library and of the rest of libstdc++, for one program on one thread
// that DOS frees as a whole at its exit.
#include <cstddef>
#include <cstdint>
#include <new>

#include "platform/dos/interrupts.h"

extern "C" {

// Destructors of statics are not run: the program ends by int 21h AH=4Ch, and every file is
// closed before it.
void* __dso_handle = nullptr;
int __cxa_atexit(void (*)(void*), void*, void*) { return 0; }

// libstdc++'s reference counts skip their atomics when the program has one thread; where
// they do not, a plain add serves (a 386 has no XADD).
char __libc_single_threaded = 1;
unsigned __atomic_fetch_add_4(volatile void* at, unsigned value, int) {
  auto* word = static_cast<volatile unsigned*>(at);
  const unsigned old = *word;
  *word = old + value;
  return old;
}
int pthread_mutex_lock(void*) { return 0; }
int pthread_mutex_unlock(void*) { return 0; }

// The end when the runtime cannot go on (std::terminate): the fatal status, at once.
[[noreturn]] void abort() {
  for (;;) asm volatile("int $0x21" : : "a"(0x4CFF));
}
void __cxa_pure_virtual() { abort(); }

// The exception globals, without thread-local storage.
struct ExceptionGlobals {
  void* caught_exceptions;
  unsigned int uncaught_exceptions;
};
ExceptionGlobals exception_globals;
void* __cxa_get_globals() { return &exception_globals; }
void* __cxa_get_globals_fast() { return &exception_globals; }

// The environment is DOS's block at the segment that PSP:2Ch names: "NAME=value" texts, each
// ended by a NUL, the last by two. The value is copied into the data segment (at most 127
// bytes), where it stays until the next call.
char* getenv(const char* name) {
  static char value[128];
  const uint16_t block = FarWord(DosPspSegment, 0x2C);
  for (uint16_t at = 0; at < 0x8000 && FarByte(block, at) != 0;) {
    uint16_t i = 0;
    while (name[i] != '\0' && FarByte(block, static_cast<uint16_t>(at + i)) == static_cast<uint8_t>(name[i])) ++i;
    const bool match = name[i] == '\0' && FarByte(block, static_cast<uint16_t>(at + i)) == '=';
    at = static_cast<uint16_t>(at + i);
    if (match) {
      ++at;
      size_t n = 0;
      for (; n + 1 < sizeof value && FarByte(block, at) != 0; ++n, ++at) value[n] = static_cast<char>(FarByte(block, at));
      value[n] = '\0';
      return value;
    }
    while (FarByte(block, at) != 0) ++at;
    ++at;
  }
  return nullptr;
}

}  // extern "C"

namespace std {
// libstdc++'s headers throw through these. A text or a table too long for its type is out of
// memory as on the other systems; a position out of range is a fault of the program, which the
// entry catches as anything else unknown.
struct ProgramFault {};
[[noreturn]] void __throw_bad_alloc() { throw std::bad_alloc(); }
[[noreturn]] void __throw_bad_array_new_length() { throw std::bad_alloc(); }
[[noreturn]] void __throw_length_error(const char*) { throw std::bad_alloc(); }
[[noreturn]] void __throw_out_of_range(const char*) { throw ProgramFault{}; }
[[noreturn]] void __throw_out_of_range_fmt(const char*, ...) { throw ProgramFault{}; }
[[noreturn]] void __throw_logic_error(const char*) { throw ProgramFault{}; }
[[noreturn]] void __throw_invalid_argument(const char*) { throw ProgramFault{}; }
[[noreturn]] void __throw_bad_function_call() { throw ProgramFault{}; }
}  // namespace std

namespace __gnu_cxx {
[[noreturn]] void __verbose_terminate_handler() { abort(); }
}  // namespace __gnu_cxx
