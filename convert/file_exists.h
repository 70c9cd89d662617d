// The presence probe of a source file: a directory search, not an open. Hidden files count and
// "*" and "?" in the last component are wildcards; directories never count.
#pragma once

#include <cstdint>
#include <string_view>

// -1 when at least one entry matching name is not a directory (symbolic links followed, a
// dangling one does not count), else 0. The directories of the name are found without regard
// to case; one that cannot be found answers 0, as does a name of 4096 bytes or more, without a
// search. Only a device failure (EIO) is raised, as 57.
int16_t FileExists(std::string_view name);

// Whether an entry name matches pattern: "*" any run of bytes (also none), "?" any one byte,
// A-Z and a-z without regard to case, every other byte itself. A leading "." is matched like
// any byte.
bool WildcardMatch(std::string_view pattern, std::string_view name);
