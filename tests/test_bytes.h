// Test data of every byte value.
#pragma once

#include <cstddef>
#include <string>

// count bytes in which each run of 256 holds every value from 00h to FFh once (NUL, CR, LF, 1Ah
// and commas among them), in an order unlike counting; seed shifts them all.
inline std::string Bytes(size_t count, unsigned seed = 0) {
  std::string bytes(count, '\0');
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(i * 89 + seed);
  return bytes;
}
