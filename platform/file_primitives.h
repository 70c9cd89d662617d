// What each system provides below the file channel (platform/files.h): single calls on one open
// file, each answering 0 when it succeeded or the system's own code of its failure (errno,
// GetLastError, a DOS error code), which file_errors.h turns into the program's error number.
// Every rule (one file at a time, the read-only fallback, reserve -> write -> cut, the append and
// its undo, the commit point) lives above, in file_channel.cpp; nothing here raises or retries:
// a call that a signal interrupted answers kInterrupted, and the channel makes it again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/file_names.h"

// An open file as the system knows it: a descriptor, or the value of a handle.
using SystemFile = intptr_t;
inline constexpr SystemFile kNoSystemFile = -1;

// The offset of a read or write that takes the next bytes in order (a pipe, a FIFO, a device).
inline constexpr int64_t kInOrder = -1;

// Codes of the program's own beside the system's, all below 0: a name refused without a call of
// the system failing is minus its error number (-64, -76); a file system that cannot reserve
// space answers kCannotReserve.
inline constexpr int kCannotReserve = -1;
// A call (a wait, mostly: for a FIFO's other end, for a lock) that a signal interrupted: a stop
// and a continue, which owe the screen a drawing before the call is made again.
inline constexpr int kInterrupted = -2;

enum class OpenWay {
  kReadExisting,
  kWriteCreating,      // writing only; created when absent, an old file's bytes kept as they are
  kReadWriteCreating,  // reading and writing; created when absent
};

struct Opened {
  SystemFile file = kNoSystemFile;
  int error = 0;           // as above
  bool in_lookup = false;  // the error is the lookup's, met while the name was resolved
  bool created = false;    // a new entry may have been made, so what was learnt of names is old
};

// Opens name, resolved as platform/file_names.h says, for way; a name the system cannot be given
// is refused (-64), a directory of it that matches nothing too (-76).
Opened SystemOpen(FileName name, OpenWay way);

// Takes the run's lock of the whole file, shared or exclusive, for as long as the file is open;
// waits while another run holds one that conflicts. A file without locks (a pipe) answers 0.
int SystemLock(SystemFile file, bool exclusive);

struct FileFacts {
  bool regular = true;  // a file on a disk: read again and written by position
  int64_t size = 0;     // its size in bytes; 0 for one that is not regular
};
int SystemDescribe(SystemFile file, FileFacts& facts);

// One read of at most into.size() bytes at offset (or kInOrder); got is how many, 0 at the end.
int SystemRead(SystemFile file, int64_t offset, std::span<char> into, size_t& got);

// One write of at most bytes.size() bytes at offset (or kInOrder); put is how many were taken.
// Safe in a signal handler.
int SystemWrite(SystemFile file, int64_t offset, std::string_view bytes, size_t& put);

// Reserves the space of size bytes from the start without changing the file's size.
int SystemReserve(SystemFile file, int64_t size);

// The largest size that the process may give a file (a limit such as ulimit -f; none: the
// largest offset), and the bytes free to the program on the file's file system.
int SystemSizeLimit(int64_t& most);
int SystemFreeSpace(SystemFile file, int64_t& bytes);

// Sets the file's size; safe in a signal handler.
int SystemCut(SystemFile file, int64_t size);

// A second handle of the same open file, keeping it (and its lock) open past the first's close.
int SystemDuplicate(SystemFile file, SystemFile& copy);

int SystemClose(SystemFile file);

// The system's codes of what the channel finds itself: a write to a file that may not be
// written, a write that took nothing (no room), a file past the limit on sizes; and whether code
// is a refusal to write that still lets the file be read.
int AccessDeniedCode();
int NoRoomCode();
int TooLargeCode();  // a file that would pass the process's limit on file sizes
bool IsWriteRefusal(int code);

// The end of the process by a termination (a signal on POSIX; a console's close, logoff or
// shutdown on Windows) first runs undo, which must be safe in a signal handler. Set once an
// append begins; also where no terminal is used.
void UndoOnTermination(void (*undo)());

// From HoldTerminations to ReleaseTerminations (which nest), a termination waits; one that came
// meanwhile takes effect at the release, and the exit drops it. A termination that has begun
// (on a thread of its own, on Windows) keeps HoldTerminations from returning until the process
// has ended.
void HoldTerminations();
void ReleaseTerminations();

// The channel makes every call above through this table: the system's own, unless a test has
// put in its own (one that injects a chosen failure at a chosen call). Safe to read in a signal
// handler; swapped only while no file is open.
struct FilePrimitives {
  Opened (*open)(FileName name, OpenWay way) = SystemOpen;
  int (*lock)(SystemFile file, bool exclusive) = SystemLock;
  int (*describe)(SystemFile file, FileFacts& facts) = SystemDescribe;
  int (*read)(SystemFile file, int64_t offset, std::span<char> into, size_t& got) = SystemRead;
  int (*write)(SystemFile file, int64_t offset, std::string_view bytes, size_t& put) = SystemWrite;
  int (*reserve)(SystemFile file, int64_t size) = SystemReserve;
  int (*size_limit)(int64_t& most) = SystemSizeLimit;
  int (*free_space)(SystemFile file, int64_t& bytes) = SystemFreeSpace;
  int (*cut)(SystemFile file, int64_t size) = SystemCut;
  int (*duplicate)(SystemFile file, SystemFile& copy) = SystemDuplicate;
  int (*close)(SystemFile file) = SystemClose;
  void (*undo_on_termination)(void (*undo)()) = UndoOnTermination;
  void (*hold_terminations)() = HoldTerminations;
  void (*release_terminations)() = ReleaseTerminations;
};
void UseFilePrimitives(const FilePrimitives& primitives);
