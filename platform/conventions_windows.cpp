#include "platform/conventions.h"

std::string_view OwnLineEnd() { return "\r\n"; }

std::string_view ManualPlace() { return "recflip.txt"; }

// Plain ASCII: a console shows it in every code page.
std::string_view PlainArrow() { return "->"; }

std::string_view BlankNameAdvice() {
  return "a name cannot hold a blank or a quote; reach such a file from its folder, or by its "
         "short 8.3 name";
}
