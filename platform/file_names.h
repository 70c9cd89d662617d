// File names as the program's users give them, and the contract that each system keeps.
//
// The program holds a name upper-case, as DOS took it, and knows how it was typed. Each system
// resolves it as its file systems compare names: Linux, whose file systems tell case apart,
// walks it a component at a time (platform/file_names_posix.h); Windows and DOS ignore case
// themselves and are given the name as typed. Whatever the system:
//   - a name resolves to the path that the system is given, and tells where its last component
//     begins, whether its directories were found and whether its last component was;
//   - a target whose last component matches nothing is created under NewFileComponent of it;
//   - a name that the lookup will not let reach what it found (FoundName::planted) is neither
//     opened (75) nor found by the presence probe;
//   - a run resolves each name once and lists each directory at most once: a run lasts
//     milliseconds and changes no name but the one it creates.
#pragma once

#include <string>
#include <string_view>

#include "platform/letters.h"

// A name as the program holds it and as it was typed.
struct FileName {
  std::string_view name;   // upper case: what the screens show and what a new file is called
  std::string_view typed;  // as typed: on Linux the same bytes before a-z were made capitals
                           // (any other length, none given, counts as name); on Windows the
                           // characters as typed, in UTF-8 (none given: name's glyphs)

  FileName(std::string_view name, std::string_view typed) : name(name), typed(typed) {}
  // A name with no typed spelling of its own.
  FileName(const std::string& name) : name(name) {}
  FileName(const char* name) : name(name) {}
};

// Whether a name may not be opened (error 64): it holds '*', '?', a byte below 20h, '"' or one
// of "+,:;<=>[]|"; a ':' is allowed as the second byte after a letter. Read from the name as
// typed where the system has one.
bool IsBadFileName(std::string_view name);

// The last component that a new file is given, from that component as typed: the letters a-z
// made capitals, every other character as it is. On Linux these are the bytes of the name as it
// stands; on Windows a character that code page 437 lacks (shown as '?' on the screens) keeps
// its own.
std::string NewFileComponent(std::string_view typed);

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

// Where the last component of a path of Windows or DOS begins: after its last '\\' or '/', or
// after the "X:" of a drive.
size_t DriveLastComponent(std::string_view path);

// What the lookup of a name found.
struct FoundName {
  int error = 0;                   // the system's code of a lookup or listing that failed; when
                                   // it is set, nothing below is
  bool planted = false;            // the name reaches an entry that another user may have
                                   // planted: it is neither opened nor found by the probe. When
                                   // it is set, nothing below is
  bool directories_found = false;  // false: a directory of the name matches nothing
  std::string path;                // the name as the system is given it; a last component that
                                   // matches nothing is NewFileComponent of it
  size_t last = 0;                 // where the last component begins in path
  bool last_found = false;         // whether the last component matched an entry (true where
                                   // the system finds the name itself when it is opened)
};

// The lookup of name, made once a run.
const FoundName& LookUpName(FileName name);

// What path (as LookUpName spells it) is, symbolic links followed: a directory or not, or the
// system's code of the failure to find out.
struct PathKind {
  int error = 0;
  bool directory = false;
};
PathKind KindOf(const std::string& path);

// The names of a directory's entries, packed into one text: each is one byte that tells its
// length (a name has at most 255 bytes) and then its bytes. One text, not one string a name,
// because a directory may hold many thousands of entries and a run needs one name of them.
using PackedNames = std::string;

// Calls see(name) with each name of names, in order.
template <typename See>
void ForEachName(const PackedNames& names, See see) {
  for (size_t at = 0; at < names.size();) {
    const size_t size = static_cast<unsigned char>(names[at]);
    see(std::string_view(names).substr(at + 1, size));
    at += 1 + size;
  }
}

// The names of the entries of a directory ("." and ".." left out), read once a run, or the
// system's code of the failure.
struct Listing {
  int error = 0;
  const PackedNames* names = nullptr;
};

// The listing of directory, a path as LookUpName spells it ("" is the current directory).
Listing ListingOf(const std::string& directory);

// Forgets what was learnt about names and directories: once a name has been created, and between
// the runs of a process that looks names up more than once (the tests).
void ForgetNames();
