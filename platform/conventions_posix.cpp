/*
 * Gives the program's own lines their POSIX wording, where only the arrow depends on the locale.
 */
#include "platform/conventions.h"
#include "platform/terminal.h"

std::string_view OwnLineEnd() { return "\n"; }

std::string_view ManualPlace() { return "man recflip"; }

// The three bytes are U+2192 in UTF-8.
std::string_view PlainArrow() { return LocaleIsUtf8() ? "\xE2\x86\x92" : "->"; }

std::string_view BlankNameAdvice() { return "a name cannot hold a blank or a quote"; }
