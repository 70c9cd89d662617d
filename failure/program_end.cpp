#include "failure/program_end.h"

#include <cstdlib>
#include <new>
#include <string_view>

namespace {

// A source file's base name, in two pieces around the part that names a system
// ("file_primitives_posix.cpp": "file_primitives" and ".cpp"); a source of every system is all
// in before. Pieces, not a new string: no memory is asked for on the way out.
struct SourceName {
  std::string_view before;
  std::string_view after;
  bool of_one_system = false;
};

SourceName NameOf(std::string_view file) {
  const size_t slash = file.find_last_of("/\\");
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  for (const std::string_view system : {"_posix.", "_windows.", "_dos."}) {
    if (const size_t at = file.find(system); at != std::string_view::npos) {
      return {file.substr(0, at), file.substr(at + system.size() - 1), true};
    }
  }
  return {file, {}, false};
}

// A stable number for a source file: a 16-bit hash of its base name, so that the unit of one
// file does not change when other files are added or edited. The sources of one
// service for each system (file_primitives_posix.cpp, file_primitives_windows.cpp,
// file_primitives_dos.cpp) are one unit, file_primitives.cpp's.
uint16_t UnitNumber(const SourceName& name) {
  uint32_t hash = 2166136261u;
  for (const std::string_view piece : {name.before, name.after}) {
    for (const char c : piece) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 16777619u;
    }
  }
  return static_cast<uint16_t>(hash ^ (hash >> 16));
}

// Memory held from the start for the way out: an end throws, and the exception itself, the report
// and the last drawing need memory, which a run that has used it all up would no longer find.
void* failure_reserve = nullptr;

void ReleaseFailureMemory() {
  std::free(failure_reserve);
  failure_reserve = nullptr;
}

// Memory that ran out: the reserve is given back, so that the end can be delivered and reported.
void OutOfMemory() {
  ReleaseFailureMemory();
  DeliverOutOfMemory();
}

}  // namespace

bool ReserveFailureMemory(size_t size) {
  failure_reserve = std::malloc(size);
  if (failure_reserve == nullptr) return false;
  // Touched, so that it is memory the system has really given.
  static_cast<volatile char*>(failure_reserve)[0] = 0;
  std::set_new_handler(OutOfMemory);
  return true;
}

ErrorLocation LocationOf(const char* file, unsigned line) {
  // The lines of one system's source are its own: a failure there is located by its service
  // alone, so that the programs of both systems report it alike.
  const SourceName name = NameOf(file);
  return {UnitNumber(name), static_cast<uint16_t>(name.of_one_system ? 0 : line)};
}

void RaiseError(int number, const char* file, unsigned line) {
  RaiseError(number, FailureContext{}, file, line);
}

// The context by reference and the error built where it is thrown: a value on the way would be
// one more frame for the unwinding to stop at, and an error run's unwinding is a fifth of it.
void RaiseError(int number, const FailureContext& context, const char* file, unsigned line) {
  ReleaseFailureMemory();
  DeliverFatalEnd(number, LocationOf(file, line), context);
}

void EndProgram(ExitStatus status) {
  ReleaseFailureMemory();
  DeliverNormalEnd(status);
}
