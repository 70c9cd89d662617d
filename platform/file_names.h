// File names as the program's users give them, on a file system that tells case apart.
//
// The program holds a name upper-case, as DOS took it, and knows how it was typed. The name is
// resolved component by component (split at '/', from '/' for an absolute name and from the
// current directory otherwise); for each component the first of these that finds an entry wins:
//   1. the component as it stands, byte for byte;
//   2. the component as it was typed, byte for byte;
//   3. the first entry, in byte order, equal to it when A-Z and a-z are compared without regard
//      to case (only this step lists the directory).
// The twin rule: in a shared directory (sticky, and writable by its group or by all, such as
// /tmp) anyone may plant an entry under a spelling of another's name. An entry found under a
// spelling other than the one typed (step 1 where the capitals differ from what was typed, and
// step 3), file or directory, at any component, is used only when it belongs to the running
// user or to the directory's owner, and, for a file, only when it has one link; otherwise the
// name is planted. The name as typed (step 2) is what the user named and is never refused.
// ".", ".." and empty components stay as they are. A run resolves each name once and lists each
// directory at most once: a run lasts milliseconds and changes no name but the one it creates.
#pragma once

#include <string>
#include <string_view>

#include "platform/directory.h"
#include "platform/letters.h"

// A name as the program holds it and as it was typed.
struct FileName {
  std::string_view name;   // upper case: what the screens show and what a new file is called
  std::string_view typed;  // the same bytes before a-z were made capitals; any other length
                           // (none given) counts as name

  FileName(std::string_view name, std::string_view typed) : name(name), typed(typed) {}
  // A name with no typed spelling of its own.
  FileName(const std::string& name) : name(name) {}
  FileName(const char* name) : name(name) {}
};

// Whether a name may not be opened (error 64): it holds '*', '?', a byte below 20h, '"' or one
// of "+,:;<=>[]|"; a ':' is allowed as the second byte after a letter.
bool IsBadFileName(std::string_view name);

// Equal when the letters A-Z and a-z are compared without regard to case; every other byte
// only equals itself. Inline: a lookup may compare a name with every entry of a big directory.
inline bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // From the end: the names of one directory most often differ there (a number, an extension).
  for (size_t i = a.size(); i > 0; --i) {
    const char x = a[i - 1];
    const char y = b[i - 1];
    if (x != y && UpperCaseLetter(x) != UpperCaseLetter(y)) return false;
  }
  return true;
}

// The characters of names as the file system compares them, for the probe's wildcard match: the
// length in bytes of the character that begins at name[at] (Linux: one byte; Windows: the UTF-8
// of one character), and whether two characters are one when case is ignored as the file system
// ignores it (Linux: as SameIgnoringCase; Windows: as Windows's ordinal comparison).
size_t NameCharacterLength(std::string_view name, size_t at);
bool SameNameCharacter(std::string_view a, std::string_view b);

// What the lookup of a name found.
struct FoundName {
  int error = 0;                   // the errno of a lookup or listing that failed; when it is
                                   // set, nothing below is
  bool directories_found = false;  // false: a directory of the name matches nothing
  std::string path;                // the name as the file system spells it; a last component
                                   // that matches nothing stays as it stands
  size_t last = 0;                 // where the last component begins in path
  bool last_found = false;         // whether the last component matched an entry
  bool planted = false;            // the name reaches an entry that another user may have
                                   // planted (see the twin rule): it is neither opened nor
                                   // found by the probe. When it is set, nothing above is
};

// The lookup of name, made once a run.
const FoundName& LookUpName(FileName name);

// The names of the entries of a directory, read once a run: names (for ForEachName), or the
// errno of the failure.
struct Listing {
  int error = 0;
  const PackedNames* names = nullptr;
};

// The listing of directory, a path as LookUpName spells it ("" is the current directory).
Listing ListingOf(const std::string& directory);

// Forgets what was learnt about names and directories: once a name has been created, and between
// the runs of a process that looks names up more than once (the tests).
void ForgetNames();
