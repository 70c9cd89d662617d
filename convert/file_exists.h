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
// name of 4096 bytes or more, without a search. A search that fails answers 0, except EIO (57),
// EMFILE and ENFILE (67) and ENOMEM (7), which are raised.
int16_t FileExists(FileName name);

// Whether an entry name matches pattern: "*" any run of bytes (also none), "?" any one byte,
// A-Z and a-z without regard to case, every other byte itself. A leading "." is matched like
// any byte.
bool WildcardMatch(std::string_view pattern, std::string_view name);
