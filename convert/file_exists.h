// The presence probe of a source file: a directory search, not an open. Hidden files count and
// "*" and "?" in the last component are wildcards; directories never count.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/file_names.h"

// -1 when at least one entry matching name is not a directory (symbolic links followed, a
// dangling one does not count), else 0. The name is looked up as platform/file_names.h says,
// and what that lookup learns serves the open of the same file; a last component found there
// as a file needs no listing. A directory of the name that cannot be found answers 0, as does a
// name of 4096 bytes or more, without a search, and a name that reaches an entry another user
// may have planted (FoundName::planted). A search that fails answers 0, except EIO (57),
// EMFILE and ENFILE (67) and ENOMEM (7), which are raised.
int16_t FileExists(FileName name);

// Whether an entry name matches pattern: "*" any run of characters (also none), "?" any one
// character, every other character itself with case ignored as the file system ignores it
// (NameCharacterLength and SameNameCharacter: on Linux a character is a byte and only A-Z and
// a-z have a case). A leading "." is matched like any character.
bool WildcardMatch(std::string_view pattern, std::string_view name);
