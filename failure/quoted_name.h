// A name as the program's lines on standard error show it, so that a log holds one line an end
// and no byte of a name acts on the terminal that shows the log later.
//
//   plain                         bare (only when always_quoted is false):   SAMPLE.ASC
//   a blank, a quote or a backslash, nothing else unsafe:   'my file'   "it's"   'a\b'
//   a byte below 20h, 7Fh, or one that is no printable character of the locale (every byte
//   from 80h on, or in a UTF-8 locale one that is not part of a valid character, or a C1
//   control): the whole name in $'...' with C escapes:    $'A\nB'   $'\033[1m'   $'\377'
// The empty name is ''. What comes out can be pasted into a POSIX shell as that one name.
#pragma once

#include <string>
#include <string_view>

std::string QuotedName(std::string_view name, bool utf8_locale, bool always_quoted = false);
