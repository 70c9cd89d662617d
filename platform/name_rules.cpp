/*
 * Checks, capitalises and splits file names by their bytes alone, without asking the file system.
 */
#include "platform/file_names.h"

#include <cstring>

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool IsBadFileName(std::string_view name) {
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // Without the cast, bytes from 80h up could be negative and be refused as control characters.
    if (static_cast<unsigned char>(c) < 0x20) return true;
    // "C:X" passes, but "1:X" and "AB:X" are refused below.
    if (c == ':' && i == 1 && IsLetter(name[0])) continue;
    if (std::strchr("*?\"+,:;<=>[]|", c) != nullptr) return true;
  }
  return false;
}

std::string NewFileComponent(std::string_view typed) { return UpperCased(typed); }

size_t DriveLastComponent(std::string_view path) {
  size_t last = path.size();
  while (last > 0 && path[last - 1] != '\\' && path[last - 1] != '/') --last;
  if (last == 0 && path.size() >= 2 && path[1] == ':') last = 2;  // "C:NAME"
  return last;
}
