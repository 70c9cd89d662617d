#include "failure/program_end.h"

#include <string_view>

namespace {

// A stable number for a source file: a 16-bit hash of its base name, so that the unit of one
// file does not change when other files are added or edited.
uint16_t UnitNumber(std::string_view file_name) {
  const size_t slash = file_name.find_last_of('/');
  if (slash != std::string_view::npos) file_name.remove_prefix(slash + 1);
  uint32_t hash = 2166136261u;
  for (const char c : file_name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return static_cast<uint16_t>(hash ^ (hash >> 16));
}

}  // namespace

ErrorLocation LocationOf(const char* file, unsigned line) {
  return {UnitNumber(file), static_cast<uint16_t>(line)};
}

void RaiseError(int number, const char* file, unsigned line) {
  throw FatalError{number, LocationOf(file, line)};
}

void EndProgram() { throw NormalEnd{}; }
