// The file channel's rules, for every system, over the primitives of platform/file_primitives.h.
#include <algorithm>
#include <atomic>
#include <csignal>
#include <string>

#include "failure/error_messages.h"
#include "failure/program_end.h"
#include "platform/file_errors.h"
#include "platform/file_names.h"
#include "platform/file_primitives.h"
#include "platform/files.h"
#include "platform/signals.h"

namespace {

struct OpenFileState {
  SystemFile file = kNoSystemFile;
  bool read_only = false;  // a kReadWriteCreate file that may not be written
  bool described = false;  // whether regular has been asked of the system
  bool regular = true;
  bool appending = false;  // its close puts the result in place (BeginAppend)
};

OpenFileState TheOpenFile;

// The name of the file opened last, which a failure names; kept after its close.
struct NamedFile {
  std::string name, typed;
};
NamedFile Named;

FileName NamedFileName() { return {Named.name, Named.typed}; }

// Raises the error of err met during operation on the named file, located at the caller.
[[noreturn]] void Fail(int err, FileOperation operation, const char* file = __builtin_FILE(),
                       unsigned line = __builtin_LINE()) {
  RaiseFileError(err, operation, NamedFileName(), file, line);
}

FilePrimitives Call;  // the system's own, or a test's

int Code(int answer) { return answer; }
int Code(const Opened& answer) { return answer.error; }

// A call made again for as long as a signal interrupts it; a continue that came meanwhile has
// the screen drawn anew first (never within a termination, which has let the drawing go).
template <typename Made>
auto Again(Made made) {
  for (;;) {
    const auto answer = made();
    if (Code(answer) != kInterrupted) return answer;
    RedrawAfterContinue();
  }
}

// The commit point: the result is in place (the text cut to its length, or the list closed).
// From then on terminations are held to the exit, which drops them, and no failure ends the run
// with another status.
bool Committed = false;

void Commit() {
  if (!Committed) Call.hold_terminations();
  Committed = true;
}

// What an unfinished append needs to be put back. A termination reads it, in a signal handler or
// on a thread of its own: everything is set before armed, and armed is cleared before the file
// goes.
struct AppendUndo {
  volatile std::sig_atomic_t armed = 0;
  std::atomic<SystemFile> file = kNoSystemFile;
  int64_t old_size = 0;
  int64_t kept_at = 0;
  char kept[96];
  size_t kept_size = 0;
};

AppendUndo Unfinished;

// Writes every byte, at offset or else in order; 0 when done, else the code of the failure.
// Safe in a signal handler.
int WriteEvery(SystemFile file, std::string_view bytes, int64_t offset) {
  while (!bytes.empty()) {
    size_t put = 0;
    const int err = Again([&] { return Call.write(file, offset, bytes, put); });
    if (err != 0) return err;
    if (put == 0) return NoRoomCode();
    bytes.remove_prefix(put);
    if (offset != kInOrder) offset += static_cast<int64_t>(put);
  }
  return 0;
}

size_t ReadFully(std::span<char> into, int64_t offset) {
  size_t total = 0;
  while (total < into.size()) {
    const int64_t at = offset == kInOrder ? kInOrder : offset + static_cast<int64_t>(total);
    size_t got = 0;
    const std::span<char> rest = into.subspan(total);
    const int err = Again([&] { return Call.read(TheOpenFile.file, at, rest, got); });
    if (err != 0) Fail(err, FileOperation::kReading);
    if (got == 0) break;
    total += got;
  }
  return total;
}

// The open file's facts; its kind is remembered for the rest of the open.
FileFacts DescribeOpenFile() {
  FileFacts facts;
  if (const int err = Again([&] { return Call.describe(TheOpenFile.file, facts); }); err != 0) {
    Fail(err, FileOperation::kReading);
  }
  TheOpenFile.described = true;
  TheOpenFile.regular = facts.regular;
  return facts;
}

// The body of the undo: terminations are held by the caller, or this is one.
void PutBackUnfinishedAppend() {
  if (!Unfinished.armed) return;
  const SystemFile file = Unfinished.file;
  // Cut first: a write back within the old length cannot fail for want of space.
  Again([&] { return Call.cut(file, Unfinished.old_size); });
  WriteEvery(file, {Unfinished.kept, Unfinished.kept_size}, Unfinished.kept_at);
  Unfinished.armed = 0;
}

// Closes the open file and forgets it; the code of a failed close, or 0. The close of an append
// can still fail (a network file system writes the bytes out there): a duplicate keeps the file
// and its lock past that close, so that such a failure puts the file back too. Once the close
// has succeeded the append is whole, and nothing is put back from then on.
int CloseOpenFile() {
  const SystemFile file = TheOpenFile.file;
  const bool appending = TheOpenFile.appending;
  TheOpenFile = OpenFileState{};
  if (!Unfinished.armed) {
    const int err = Call.close(file);
    if (err == 0 && appending) Commit();
    return err;
  }
  Call.hold_terminations();
  SystemFile keep = kNoSystemFile;
  int err = Again([&] { return Call.duplicate(file, keep); });
  if (err == 0) {
    Unfinished.file = keep;
    err = Call.close(file);
    if (err == 0) {
      Unfinished.armed = 0;
      std::atomic_signal_fence(std::memory_order_seq_cst);
      Commit();
    } else {
      PutBackUnfinishedAppend();
    }
    Call.close(keep);
  } else {
    PutBackUnfinishedAppend();
    Call.close(file);
  }
  Call.release_terminations();
  return err;
}

[[noreturn]] void CloseAndRaise(int err, FileOperation operation) {
  CloseOpenFile();
  Fail(err, operation);
}

// Whether a text of size bytes fits where the open regular file stands, whose size is old_size:
// under the process's limit on file sizes, and in the space reserved for it or, where the file
// system cannot reserve, in the space free to the program (which another program may take
// meanwhile). 0, or the code of the failure.
int RoomFor(SystemFile file, int64_t size, int64_t old_size) {
  int64_t most = 0;
  if (Call.size_limit(most) == 0 && size > most) return TooLargeCode();
  if (size == 0) return 0;
  const int err = Again([&] { return Call.reserve(file, size); });
  if (err != kCannotReserve) return err;
  int64_t free = 0;
  const bool known = Again([&] { return Call.free_space(file, free); }) == 0;
  if (known && size - old_size > free) return NoRoomCode();
  return 0;
}

Opened OpenAgain(FileName name, OpenWay way) {
  return Again([&] { return Call.open(name, way); });
}

[[noreturn]] void RaiseOpenFailure(const Opened& opened, FileOperation operation) {
  if (opened.error < 0) RaiseError(-opened.error, ContextOf(NamedFileName()));
  Fail(opened.error, opened.in_lookup ? FileOperation::kSearching : operation);
}

}  // namespace

void OpenFile(FileName name, FileAccess access) {
  CloseFile();  // one file at a time
  if (Committed) {  // a new result begins (a process that runs more than once: the tests)
    Committed = false;
    Call.release_terminations();
  }
  Named = {std::string(name.name), std::string(name.typed)};

  Opened opened;
  bool read_only = false;
  switch (access) {
    case FileAccess::kRead:
      opened = OpenAgain(name, OpenWay::kReadExisting);
      if (opened.error != 0) RaiseOpenFailure(opened, FileOperation::kOpenForReading);
      break;
    case FileAccess::kReplaceText:
      // Not emptied by the open: the old text stays whole until ReplaceText has its space.
      opened = OpenAgain(name, OpenWay::kWriteCreating);
      if (opened.error != 0) RaiseOpenFailure(opened, FileOperation::kOpenForCreating);
      break;
    case FileAccess::kReadWriteCreate:
      opened = OpenAgain(name, OpenWay::kReadWriteCreating);
      if (!opened.in_lookup && IsWriteRefusal(opened.error)) {
        // An existing file that may not be written can still be read; a new one that may not
        // be created is refused here.
        const int refusal = opened.error;
        opened = OpenAgain(name, OpenWay::kReadExisting);
        if (opened.error != 0) Fail(refusal, FileOperation::kOpenForCreating);
        read_only = true;
      }
      if (opened.error != 0) RaiseOpenFailure(opened, FileOperation::kOpenForCreating);
      break;
  }
  TheOpenFile = OpenFileState{.file = opened.file, .read_only = read_only};
  if (opened.created) ForgetNames();
  if (access == FileAccess::kReadWriteCreate && !read_only && !OpenFileIsRegular()) {
    // A FIFO or a device cannot be positioned: written only, so that a FIFO's open waits for
    // its reader as -C:1's does, and in order.
    Call.close(opened.file);
    opened = OpenAgain(name, OpenWay::kWriteCreating);
    if (opened.error != 0) RaiseOpenFailure(opened, FileOperation::kOpenForCreating);
    TheOpenFile = OpenFileState{.file = opened.file, .described = true, .regular = false};
  }

  // Locked before the size is taken or a byte written: shared while read, exclusive while
  // written. A failure closes the file untouched.
  const bool writing = access != FileAccess::kRead && !read_only;
  if (const int err = Again([&] { return Call.lock(opened.file, writing); }); err != 0) {
    CloseAndRaise(err, FileOperation::kLocking);
  }
}

bool OpenFileIsRegular() {
  if (!TheOpenFile.described) DescribeOpenFile();
  return TheOpenFile.regular;
}

int64_t OpenFileSize() { return DescribeOpenFile().size; }

size_t ReadAt(int64_t offset, std::span<char> into) { return ReadFully(into, offset); }

size_t ReadNext(std::span<char> into) { return ReadFully(into, kInOrder); }

void ReplaceText(std::string_view text) {
  ReplaceText(text.size(), [&](size_t at) { return text.substr(at); });
}

void ReplaceText(size_t text_size, const std::function<std::string_view(size_t at)>& piece) {
  const SystemFile file = TheOpenFile.file;
  // One description gives both the kind and the old size.
  const FileFacts facts = DescribeOpenFile();
  const bool regular = facts.regular;
  const auto size = static_cast<int64_t>(text_size);
  if (regular) {
    if (const int err = RoomFor(file, size, facts.size); err != 0) {
      CloseAndRaise(err, FileOperation::kWriting);
    }
    // From the first write to the cut: the old text whole until then, the new one after.
    Call.hold_terminations();
  }
  // In order: the file has just been opened, so a regular one is written from its start.
  int err = 0;
  for (size_t at = 0; err == 0 && at < text_size;) {
    const std::string_view bytes = piece(at);
    err = WriteEvery(file, bytes, kInOrder);
    at += bytes.size();
  }
  if (err == 0 && regular) err = Again([&] { return Call.cut(file, size); });
  if (err != 0) {
    CloseOpenFile();
    if (regular) Call.release_terminations();
    Fail(err, FileOperation::kWriting);
  }
  Commit();
  if (regular) Call.release_terminations();  // the commit's own hold goes on
}

void BeginAppend(int64_t offset) {
  if (TheOpenFile.read_only) return;
  TheOpenFile.appending = true;
  if (!OpenFileIsRegular()) return;
  const int64_t old_size = OpenFileSize();
  Unfinished.file = TheOpenFile.file;
  Unfinished.old_size = old_size;
  Unfinished.kept_at = offset;
  const int64_t covered = std::clamp<int64_t>(old_size - offset, 0, sizeof Unfinished.kept);
  Unfinished.kept_size = ReadAt(offset, {Unfinished.kept, static_cast<size_t>(covered)});
  Call.undo_on_termination(UndoUnfinishedAppend);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  Unfinished.armed = 1;
}

void WriteAt(int64_t offset, std::string_view bytes) {
  if (TheOpenFile.read_only) Fail(AccessDeniedCode(), FileOperation::kWriting);
  const int64_t at = OpenFileIsRegular() ? offset : kInOrder;
  // A termination that comes while an append writes waits for the write, then puts it back.
  const bool undoable = Unfinished.armed != 0;
  if (undoable) Call.hold_terminations();
  const int err = WriteEvery(TheOpenFile.file, bytes, at);
  if (undoable) Call.release_terminations();
  if (err != 0) Fail(err, FileOperation::kWriting);
}

void UndoUnfinishedAppend() {
  Call.hold_terminations();
  PutBackUnfinishedAppend();
  Call.release_terminations();
}

void UseFilePrimitives(const FilePrimitives& primitives) {
  if (Committed) Call.release_terminations();  // by the table that took the hold
  Committed = false;
  Call = primitives;
}

void CloseFile() {
  if (TheOpenFile.file == kNoSystemFile) return;
  const int err = CloseOpenFile();
  if (err != 0 && !Committed) Fail(err, FileOperation::kWriting);
}

bool ResultInPlace() { return Committed; }
