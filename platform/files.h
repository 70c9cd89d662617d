// The file channel: at most one file is open at any time. Every failure of the system is raised
// through RaiseError with the error number that its errno maps to.
//
// Names are looked up as platform/file_names.h says; a file that is created takes the name as it
// stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/file_names.h"

enum class FileAccess {
  kRead,       // reading only; the file must exist
  kWriteText,  // writing; created, or emptied when it exists
  kRecords,    // reading and writing by position; created empty when absent, opened read-only
               // when writing an existing file is refused (the first write then fails with 75)
};

// Opens name for access; a file still open is closed first. A name that IsBadFileName refuses
// raises 64, one whose directory cannot be found 76, one whose lookup fails the error of its
// errno (a directory that must be listed and cannot be: nothing is created beside what it holds).
//
// The file is locked as soon as it is open, until it is closed: shared for kRead, exclusive for
// writing (an open-file-description lock on the whole file, which other runs respect). A lock
// that another run holds is waited for; one that cannot be taken at all raises 70 before a
// byte is read, emptied or written. A kWriteText file is emptied only once it is locked.
void OpenFile(FileName name, FileAccess access);

// The size in bytes of the open file.
int64_t OpenFileSize();

// Reads up to into.size() bytes at offset; returns how many there were (fewer at the end of the
// file, 0 at or past it).
size_t ReadAt(int64_t offset, std::span<char> into);

// Reads the next bytes of the file in order; returns how many were read, 0 at its end.
size_t ReadNext(std::span<char> into);

// Writes text to the open text file in one piece, from where it lies: the program holds a whole
// text in memory (its line table is the buffer), so it goes out in one write. On a failure the
// file is closed with what was written and the error is raised.
void WriteWholeText(std::string_view bytes);

// Writes bytes at offset, also past the end of the file.
void WriteAt(int64_t offset, std::string_view bytes);

// Closes the open file, if there is one. The file is forgotten before a failure is raised, so a
// second call does nothing.
void CloseFile();
