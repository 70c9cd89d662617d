// The file channel: at most one file is open at any time. Every failure of the system is raised
// through RaiseError with the error number that its code maps to. Its rules are written once, in
// file_channel.cpp, over the primitives that each system provides (file_primitives.h).
//
// Names are looked up as platform/file_names.h says; a file that is created takes the name as it
// stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/file_names.h"

enum class FileAccess {
  kRead,             // reading only; the file must exist
  kReplaceText,      // writing a text that replaces the file's (ReplaceText); created when
                     // absent, an old file's bytes stay as they are until then
  kReadWriteCreate,  // reading and writing by position; created empty when absent, opened
                     // read-only when writing an existing file is refused (the first write then
                     // fails with 75)
};

// Opens name for access; a file still open is closed first. A name that IsBadFileName refuses
// raises 64, one whose directory cannot be found 76, one whose lookup fails the error of its
// errno (a directory that must be listed and cannot be: nothing is created beside what it holds).
// A name that reaches an entry that another user may have planted (FoundName::planted) raises
// 75 before anything is opened.
//
// The file is locked as soon as it is open, until it is closed: shared for kRead, exclusive for
// writing (a lock on the whole file that other runs respect). A lock that another run holds is
// waited for; one that cannot be taken at all raises 70 before a byte is read or written.
void OpenFile(FileName name, FileAccess access);

// Whether the open file is a regular file, which can be read again and written by position.
// Anything else (a pipe, a FIFO, a device, a socket) is read once, in order, and written in
// order.
bool OpenFileIsRegular();

// The size in bytes of the open file; 0 for a file that is not regular.
int64_t OpenFileSize();

// Reads up to into.size() bytes at offset; returns how many there were (fewer at the end of the
// file, 0 at or past it).
size_t ReadAt(int64_t offset, std::span<char> into);

// Reads the next bytes of the file in order; returns how many were read, 0 at its end.
size_t ReadNext(std::span<char> into);

// Replaces the bytes of the open kReplaceText file with text, once for an open file. Before a
// byte changes, text's length is held against the process's limit on file sizes and its space
// is reserved, so that a full disk or quota is found while the old bytes are still whole; where
// the file system cannot reserve, against the space free to the program, which another program
// may still take meanwhile. Then text is written over the old bytes in one piece, from where it
// lies, and the file is cut to text's length, with the terminations held from the write to the
// cut. A file that is not regular gets text written in order. On a failure the file is closed
// with what was written and the error is raised.
void ReplaceText(std::string_view text);
// The same for a text of text_size bytes that is handed over in pieces: piece(at) answers the
// bytes from at on, at least one of them (a table whose memory is not the program's own,
// platform/table_memory.h).
void ReplaceText(size_t text_size, const std::function<std::string_view(size_t at)>& piece);

// Begins an append to the open kReadWriteCreate file whose first write is at offset, which lies
// at most 95 bytes before the file's end: from here until the file is closed, an end by an error
// or by a termination signal can put the file back as it was (UndoUnfinishedAppend). Keeps the
// bytes from offset to the old end, which the first write covers. A file that is not regular
// cannot be put back, and one opened read-only is never written: nothing is kept for either.
void BeginAppend(int64_t offset);

// Writes bytes at offset, also past the end of the file; a file that is not regular gets them in
// order, wherever offset points.
void WriteAt(int64_t offset, std::string_view bytes);

// Puts the file of an unfinished append back as BeginAppend found it: cut to its old length and
// the kept bytes written back. Does nothing when no append is unfinished. Safe in a signal
// handler (it allocates nothing and calls the system only), and safe to call again, also from a
// handler that interrupts it.
void UndoUnfinishedAppend();

// Closes the open file, if there is one. An append is whole once its close succeeds; a close
// that fails puts it back first. The file is forgotten before a failure is raised, so a second
// call does nothing.
void CloseFile();

// Whether the run's result is in place: ReplaceText has cut the text to its length (or written
// all of a text that is not regular), or the list of an append has been closed. From then on
// the terminations are held to the exit, which drops them, a failed close is not raised, and
// nothing else may end the run with a status other than 0. The next OpenFile begins anew.
bool ResultInPlace();
