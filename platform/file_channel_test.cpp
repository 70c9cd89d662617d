// The file channel's contract, the same on every system: built into the unit tests of each. A
// table of primitives that passes each call to the system's and counts it can make one chosen
// call fail, or let a termination come in the middle of it, which no real file system shows on
// demand.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>

#include "failure/error_messages.h"
#include "platform/file_errors.h"
#include "platform/file_names.h"
#include "platform/file_primitives.h"
#include "platform/files.h"
#include "tests/raised_error.h"
#include "tests/scratch_files.h"
#include "tests/test_bytes.h"

namespace {

enum Kind {
  kOpen, kLock, kDescribe, kRead, kWrite, kReserve, kLimit, kFree, kCut, kDuplicate, kClose, kKinds
};

struct Injection {
  Kind kind = kKinds;      // kKinds: none
  int nth = 0;             // which call of that kind, from 1
  int code = 0;            // what it answers instead of being made
  int64_t value = 0;       // the size limit or the free space it answers
  bool terminate = false;  // instead: a termination comes while the call is made
};

// The process's end by a termination, which a test catches.
struct Terminated {};

struct Injecting {
  Injection injection, also;
  int calls[kKinds] = {};
  int open_files = 0;  // opened and duplicated, less closed
  void (*undo)() = nullptr;
  int holds = 0;
  bool termination_held = false;
};

Injecting State;
const FilePrimitives kSystem;

// Whether this call is one chosen; the injection it meets is then State.injection.
bool Injected(Kind kind) {
  const int nth = ++State.calls[kind];
  if (State.also.kind == kind && State.also.nth == nth) std::swap(State.injection, State.also);
  return State.injection.kind == kind && State.injection.nth == nth;
}

// What a termination does, as the system's own handler does it: the undo, then the end.
[[noreturn]] void Terminate() {
  State.termination_held = false;
  if (State.undo != nullptr) State.undo();
  throw Terminated{};
}

Opened Open(FileName name, OpenWay way) {
  if (Injected(kOpen)) return {.error = State.injection.code};
  const Opened opened = kSystem.open(name, way);
  if (opened.error == 0) ++State.open_files;
  return opened;
}

int Lock(SystemFile file, bool exclusive) {
  return Injected(kLock) ? State.injection.code : kSystem.lock(file, exclusive);
}

int Describe(SystemFile file, FileFacts& facts) {
  return Injected(kDescribe) ? State.injection.code : kSystem.describe(file, facts);
}

int Read(SystemFile file, int64_t offset, std::span<char> into, size_t& got) {
  return Injected(kRead) ? State.injection.code : kSystem.read(file, offset, into, got);
}

// A termination in the middle of a write: one that is held waits for the release; one that is
// not puts the file back at once while this write goes on, as a thread of its own would.
int Write(SystemFile file, int64_t offset, std::string_view bytes, size_t& put) {
  bool ended = false;
  if (Injected(kWrite)) {
    if (!State.injection.terminate) return State.injection.code;
    if (State.holds > 0) {
      State.termination_held = true;
    } else {
      if (State.undo != nullptr) State.undo();
      ended = true;
    }
  }
  const int err = kSystem.write(file, offset, bytes, put);
  if (ended) throw Terminated{};
  return err;
}

int Reserve(SystemFile file, int64_t size) {
  return Injected(kReserve) ? State.injection.code : kSystem.reserve(file, size);
}

int SizeLimit(int64_t& most) {
  if (!Injected(kLimit)) return kSystem.size_limit(most);
  most = State.injection.value;
  return 0;
}

int FreeSpace(SystemFile file, int64_t& bytes) {
  if (!Injected(kFree)) return kSystem.free_space(file, bytes);
  bytes = State.injection.value;
  return 0;
}

int Cut(SystemFile file, int64_t size) {
  return Injected(kCut) ? State.injection.code : kSystem.cut(file, size);
}

int Duplicate(SystemFile file, SystemFile& copy) {
  if (Injected(kDuplicate)) return State.injection.code;
  const int err = kSystem.duplicate(file, copy);
  if (err == 0) ++State.open_files;
  return err;
}

// A close that fails has still let the file go, as a close that a network file system fails.
int Close(SystemFile file) {
  --State.open_files;
  const int err = kSystem.close(file);
  return Injected(kClose) ? State.injection.code : err;
}

void UndoOnEnd(void (*undo)()) { State.undo = undo; }

void Hold() { ++State.holds; }

void Release() {
  if (--State.holds == 0 && State.termination_held) Terminate();
}

constexpr FilePrimitives kInjecting{.open = Open,
                                    .lock = Lock,
                                    .describe = Describe,
                                    .read = Read,
                                    .write = Write,
                                    .reserve = Reserve,
                                    .size_limit = SizeLimit,
                                    .free_space = FreeSpace,
                                    .cut = Cut,
                                    .duplicate = Duplicate,
                                    .close = Close,
                                    .undo_on_termination = UndoOnEnd,
                                    .hold_terminations = Hold,
                                    .release_terminations = Release};

// Each test in a scratch directory of its own, with the counting table in place.
class FileChannelTest : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(ScratchDirectory());
    ForgetNames();
    State = Injecting{};
    UseFilePrimitives(kInjecting);
  }
  void TearDown() override {
    CloseFile();
    EXPECT_EQ(State.open_files, 0) << "a file was left open";
    UseFilePrimitives(kSystem);
    ForgetNames();
    std::filesystem::current_path(previous_);
  }
  static void Inject(Injection injection, Injection also = {}) {
    State.injection = injection;
    State.also = also;
  }

 private:
  std::filesystem::path previous_;
};

TEST_F(FileChannelTest, OpensOneFileAtATime) {
  WriteFileBytes("A", "aaaa");
  WriteFileBytes("B", "bb");
  OpenFile("A", FileAccess::kRead);
  OpenFile("B", FileAccess::kRead);
  EXPECT_EQ(State.open_files, 1) << "the first file is still open";
  EXPECT_EQ(OpenFileSize(), 2);
  CloseFile();
  EXPECT_EQ(State.open_files, 0);
}

TEST_F(FileChannelTest, ReplacesTheTextOfALongerOldFileInOnePieceAndCutsIt) {
  WriteFileBytes("out.asc", std::string(100000, 'x'));
  OpenFile(FileName("OUT.ASC", "out.asc"), FileAccess::kReplaceText);
  std::string text;
  for (int i = 0; i < 661; ++i) text += Bytes(99, i) + "\r\n";
  ReplaceText(text);
  CloseFile();
  EXPECT_EQ(ReadFileBytes("out.asc"), text);
  EXPECT_EQ(State.calls[kWrite], 1);
  EXPECT_EQ(DirectoryTree(".").size(), 1u) << "a second file was made";
}

struct UndoCase {
  const char* what;
  std::string old_list;  // empty: created by the open
  int64_t first;         // the offset of the first new record
};

void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.what; }

class AppendUndoTest : public FileChannelTest, public testing::WithParamInterface<UndoCase> {};

// Records written over a fragment, behind the end and past a gap: the undo leaves the bytes as
// they were, once, and a closed append is whole and stays. The records differ from every old
// byte, so that a fragment not written back shows.
TEST_P(AppendUndoTest, PutsTheFileBackAsItWasUntilItIsClosed) {
  const UndoCase& c = GetParam();
  if (!c.old_list.empty()) WriteFileBytes("DIR.LST", c.old_list);
  const std::string records = std::string(96, 'r') + std::string(96, 's');
  for (const bool close_first : {false, true}) {
    OpenFile("DIR.LST", FileAccess::kReadWriteCreate);
    BeginAppend(c.first);
    WriteAt(c.first, records.substr(0, 96));
    WriteAt(c.first + 96, records.substr(96));
    if (close_first) CloseFile();
    UndoUnfinishedAppend();
    UndoUnfinishedAppend();
    CloseFile();
    std::string whole = c.old_list;  // cut at the first new record, or filled up to it
    whole.resize(static_cast<size_t>(c.first), '\0');
    EXPECT_EQ(ReadFileBytes("DIR.LST"), close_first ? whole + records : c.old_list)
        << c.what << ", closed " << close_first;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, AppendUndoTest,
    testing::Values(UndoCase{"new list", "", 0}, UndoCase{"whole records", Bytes(192), 192},
                    UndoCase{"48-byte fragment overwritten", Bytes(48), 0},
                    UndoCase{"4-byte fragment overwritten", Bytes(100), 96},
                    UndoCase{"gap behind a counted fragment", Bytes(150), 192}));

// A failure at a chosen call of a run's writing: the error it raises, and the target as it was
// once the run has ended as every failure ends it (the undo, then the close).
struct FailureCase {
  const char* what;
  bool append;  // two records onto a list with a fragment; else a text over a shorter one
  Injection injection, also = {};
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

class InjectedFailureTest : public FileChannelTest,
                            public testing::WithParamInterface<FailureCase> {};

TEST_P(InjectedFailureTest, LeavesTheTargetAsItWas) {
  const FailureCase& c = GetParam();
  const std::string name = c.append ? "DIR.LST" : "DIR.ASC";
  const std::string old = c.append ? Bytes(96 + 40) : std::string(50, 'o') + "\r\n";
  WriteFileBytes(name, old);
  Injection injection = c.injection;
  if (injection.code == 0) injection.code = NoRoomCode();
  Inject(injection, c.also);
  int number = 0;
  bool terminated = false;
  try {
    number = RaisedError([&] {
      if (c.append) {
        OpenFile(name, FileAccess::kReadWriteCreate);
        BeginAppend(96);
        WriteAt(96, std::string(96, 'r'));
        WriteAt(192, std::string(96, 's'));
      } else {
        OpenFile(name, FileAccess::kReplaceText);
        ReplaceText(std::string(300, 'n') + "\r\n");
      }
      CloseFile();
    });
  } catch (const Terminated&) {
    terminated = true;
  }
  EXPECT_EQ(terminated, injection.terminate);
  EXPECT_EQ(number, injection.terminate ? 0 : kDiskFull);
  UndoUnfinishedAppend();
  CloseFile();
  EXPECT_TRUE(ReadFileBytes(name) == old)
      << "the target holds " << ReadFileBytes(name).size() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(
    Calls, InjectedFailureTest,
    testing::Values(
        FailureCase{"disk full at the reservation", false, {.kind = kReserve, .nth = 1}},
        FailureCase{"text past the limit on file sizes", false,
                    {.kind = kLimit, .nth = 1, .value = 4}},
        FailureCase{"no reservation and too little free space", false,
                    {.kind = kReserve, .nth = 1, .code = kCannotReserve},
                    {.kind = kFree, .nth = 1, .value = 2}},
        FailureCase{"second record refused", true, {.kind = kWrite, .nth = 2}},
        FailureCase{"termination during the second record", true,
                    {.kind = kWrite, .nth = 2, .terminate = true}},
        FailureCase{"termination during the first record", true,
                    {.kind = kWrite, .nth = 1, .terminate = true}},
        FailureCase{"close of the list fails", true, {.kind = kClose, .nth = 1}},
        FailureCase{"no duplicate at the close", true, {.kind = kDuplicate, .nth = 1}}),
    [](const testing::TestParamInfo<FailureCase>& info) {
      std::string name;
      for (const char c : std::string(info.param.what)) {
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
      }
      return name;
    });

// The result is in place once the text is cut or the list closed: from then on terminations are
// held to the exit, and a close that fails is not raised. The next open begins anew.
TEST_F(FileChannelTest, OnceTheResultIsInPlaceTerminationsAreHeldAndNoFailureIsRaised) {
  WriteFileBytes("DIR.ASC", std::string(500, 'o'));
  OpenFile("DIR.ASC", FileAccess::kReplaceText);
  Inject({.kind = kClose, .nth = 1, .code = NoRoomCode()});
  ReplaceText("new\r\n");
  EXPECT_TRUE(ResultInPlace());
  EXPECT_EQ(State.holds, 1);
  EXPECT_EQ(RaisedError(CloseFile), 0);
  EXPECT_EQ(ReadFileBytes("DIR.ASC"), "new\r\n");

  OpenFile("DIR.LST", FileAccess::kReadWriteCreate);
  EXPECT_FALSE(ResultInPlace());
  EXPECT_EQ(State.holds, 0);
  BeginAppend(0);
  WriteAt(0, std::string(96, 'r'));
  EXPECT_FALSE(ResultInPlace());
  CloseFile();
  EXPECT_TRUE(ResultInPlace());
  EXPECT_EQ(State.holds, 1);
  UndoUnfinishedAppend();
  EXPECT_EQ(ReadFileBytes("DIR.LST"), std::string(96, 'r'));
}

// The failure that ends a run carries the file it concerns, as held and as typed, and the
// system's reason where a call of the system failed; a name refused by the program has none.
TEST_F(FileChannelTest, AFailureCarriesItsFileAndTheSystemsReason) {
  const auto context = [](const std::function<void()>& fn) {
    try {
      fn();
    } catch (const FatalError& failure) {
      return failure.context;
    }
    return FailureContext{"(none raised)", "", ""};
  };
  Inject({.kind = kWrite, .nth = 1, .code = NoRoomCode()});
  const FailureContext refused_write = context([] {
    OpenFile(FileName("DIR.LST", "dir.lst"), FileAccess::kReadWriteCreate);
    WriteAt(0, std::string(96, 'r'));
  });
  EXPECT_EQ(refused_write.file, "DIR.LST");
  EXPECT_EQ(refused_write.typed_file, "dir.lst");
  EXPECT_EQ(refused_write.reason, SystemErrorText(NoRoomCode()));
  const FailureContext bad_name = context([] { OpenFile("A*B.LST", FileAccess::kRead); });
  EXPECT_EQ(bad_name.file, "A*B.LST");
  EXPECT_EQ(bad_name.reason, "");
}

// Where the file system cannot reserve space, the text is replaced all the same.
TEST_F(FileChannelTest, AFileSystemThatCannotReserveStillGetsTheText) {
  WriteFileBytes("DIR.ASC", "old text\r\n");
  Inject({.kind = kReserve, .nth = 1, .code = kCannotReserve});
  OpenFile("DIR.ASC", FileAccess::kReplaceText);
  ReplaceText("new\r\n");
  CloseFile();
  EXPECT_EQ(ReadFileBytes("DIR.ASC"), "new\r\n");
}

}  // namespace
