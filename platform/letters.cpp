/*
 * Capitalises a copy of a byte string, keeping its length.
 */
#include "platform/letters.h"

std::string UpperCased(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperCaseLetter(c);
  return upper;
}
