// The names of the files as the lines on standard error show them: as the user typed them, so
// that a script or a user can take the name back, where the screens show them upper-cased.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_names.h"

// The name as typed, each component that the lookup found under another case spelt as the
// file system spells it; a component that matched nothing, or a lookup that failed, keeps the
// typed bytes.
std::string FoundSpelling(std::string_view typed, const FoundName& found);

// The file that the program holds as held (upper case) and that was typed as typed (empty:
// none given), as FoundSpelling shows it, not yet quoted; empty where held is.
std::string TypedFileName(std::string_view held, std::string_view typed);

// A name or a word as a line on standard error shows it: quoted for the locale's character set
// as failure/quoted_name.h says, and always in quotes where always_quoted.
std::string Quoted(std::string_view name, bool always_quoted = false);

// Whether a typed name holds a quote: it was quoted for a shell that hands over quotes.
bool HoldsAQuote(std::string_view typed);
