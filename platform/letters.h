// The one case rule of the program: the letters a-z have the capitals A-Z, and no other byte has
// a case. Texts are byte strings in code page 437, not in any locale, so bytes 80h-FFh (accented
// letters among them) stay as they are.
#pragma once

#include <string>
#include <string_view>

// c made a capital when it is one of a-z; any other byte as it is.
constexpr char UpperCaseLetter(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// text with each of a-z made its capital.
std::string UpperCased(std::string_view text);
