// The memory of thrown exceptions, from the heap, without the emergency pool of libsupc++'s own
// eh_alloc.cc: that pool would take 20 KiB of the 64 KiB data segment at start. The program
// keeps its own reserve for the way out (failure/program_end.h) and gives it back before it
// throws, so a throw finds memory.
#include <cstdlib>
#include <cstring>

#include "unwind-cxx.h"

using namespace __cxxabiv1;

extern "C" void* __cxxabiv1::__cxa_allocate_exception(std::size_t size) noexcept {
  void* memory = std::malloc(size + sizeof(__cxa_refcounted_exception));
  if (memory == nullptr) std::terminate();
  std::memset(memory, 0, sizeof(__cxa_refcounted_exception));
  return static_cast<char*>(memory) + sizeof(__cxa_refcounted_exception);
}

extern "C" void __cxxabiv1::__cxa_free_exception(void* exception) noexcept {
  std::free(static_cast<char*>(exception) - sizeof(__cxa_refcounted_exception));
}

extern "C" __cxa_dependent_exception* __cxxabiv1::__cxa_allocate_dependent_exception() noexcept {
  void* memory = std::malloc(sizeof(__cxa_dependent_exception));
  if (memory == nullptr) std::terminate();
  std::memset(memory, 0, sizeof(__cxa_dependent_exception));
  return static_cast<__cxa_dependent_exception*>(memory);
}

extern "C" void __cxxabiv1::__cxa_free_dependent_exception(
    __cxa_dependent_exception* exception) noexcept {
  std::free(exception);
}
