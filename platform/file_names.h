// File names as the program's users give them: upper-case, as DOS took them, on a file system
// that tells case apart.
//
// A name is resolved component by component (split at '/', from '/' for an absolute name and
// from the current directory otherwise). An entry equal to the component byte for byte wins;
// otherwise the first entry, in byte order, that equals it when A-Z and a-z are compared
// without regard to case. ".", ".." and empty components stay as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Whether a name may not be opened (error 64): it holds '*', '?', a byte below 20h, '"' or one
// of "+,:;<=>[]|"; a ':' is allowed as the second byte after a letter.
bool IsBadFileName(std::string_view name);

// Equal when the letters A-Z and a-z are compared without regard to case; every other byte
// only equals itself.
bool SameIgnoringCase(std::string_view a, std::string_view b);

// The name as the file system spells it. A last component that matches nothing stays as it
// stands, so a new file gets the name as given. nullopt when a directory of the name matches
// nothing (error 76). When a component cannot be looked at (no permission, not a directory,
// too long), the rest of the name stays as it stands, for the open to tell what is wrong.
std::optional<std::string> ResolveName(std::string_view name);

// As ResolveName, but every component must match an entry: a directory named by its path,
// which may end in '/' ("" is the current directory).
std::optional<std::string> ResolveDirectory(std::string_view directory);
