#include "platform/conventions.h"

std::string_view OwnLineEnd() { return "\r\n"; }

std::string_view ManualPlace() { return "RECFLIP.TXT"; }

// Plain ASCII, as every code page shows it.
std::string_view PlainArrow() { return "->"; }

std::string_view BlankNameAdvice() { return "a DOS name cannot hold a blank or a quote"; }
