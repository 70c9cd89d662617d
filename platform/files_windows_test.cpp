#include "platform/files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

#include "failure/error_messages.h"
#include "platform/file_errors.h"
#include "platform/file_primitives.h"
#include "platform/file_primitives_windows.h"
#include "platform/signals_windows.h"
#include "platform/text_windows.h"
#include "tests/raised_error.h"
#include "tests/scratch_files.h"

namespace {

class WindowsFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(ScratchDirectory());
    ForgetNames();
  }
  void TearDown() override {
    CloseFile();
    ForgetNames();
    std::filesystem::current_path(previous_);
  }

  // The names in the current directory, as Windows spells them (UTF-8).
  static std::set<std::string> Entries() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      names.insert(Utf8(entry.path().filename().wstring()));
    }
    return names;
  }

 private:
  std::filesystem::path previous_;
};

TEST_F(WindowsFilesTest, OpensTheNameAsTypedAndCreatesTheUpperCaseOne) {
  WriteFileBytes("mixed.Asc", "old");
  OpenFile(FileName("MIXED.ASC", "mixed.asc"), FileAccess::kReplaceText);
  ReplaceText("new text");
  OpenFile(FileName("NEW.LST", "new.lst"), FileAccess::kReadWriteCreate);
  WriteAt(0, "rec");
  CloseFile();
  EXPECT_EQ(Entries(), (std::set<std::string>{"mixed.Asc", "NEW.LST"}));
  EXPECT_EQ(ReadFileBytes("mixed.Asc"), "new text");
}

TEST_F(WindowsFilesTest, ANameBeyondCodePage437IsOpenedByItsTypedCharacters) {
  const std::string typed = "\xD1\x84\xD0\xB0.asc";  // two Cyrillic letters
  {
    HANDLE file = CreateFileW(Utf16(typed).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written;
    WriteFile(file, "text", 4, &written, nullptr);
    CloseHandle(file);
  }
  OpenFile(FileName("??.ASC", typed), FileAccess::kRead);
  char bytes[8];
  EXPECT_EQ(ReadNext(bytes), 4u);
  CloseFile();
  // A new file takes its typed characters, not the '?' that the screens show for them.
  EXPECT_EQ(RaisedError([] { OpenFile(FileName("??.LST", "\xD1\x84.lst"),
                                      FileAccess::kReadWriteCreate); }),
            0);
  CloseFile();
  EXPECT_NE(GetFileAttributesW(Utf16("\xD1\x84.LST").c_str()), INVALID_FILE_ATTRIBUTES);
}

// A drive-relative name ("Z:new.lst") is on that drive, in the drive's own current directory,
// which is not the process's when the process stands on another drive: an old file is read and
// a new one created there, under the upper-case name. Wine's Z: is the host's root, so its \tmp
// holds that directory while the process stands in the scratch directory on C:.
TEST_F(WindowsFilesTest, ADriveRelativeNameIsInItsDrivesCurrentDirectory) {
  const std::wstring drive_z = L"Z:\\tmp\\recflip-drive-" +
                               std::to_wstring(GetCurrentProcessId()) + L"-" +
                               std::to_wstring(GetTickCount64());
  if (std::filesystem::current_path().wstring().starts_with(L"Z:") ||
      CreateDirectoryW(drive_z.c_str(), nullptr) == 0) {
    GTEST_SKIP() << "needs a drive Z: with a \\tmp, as wine's, beside the scratch directory";
  }
  WriteFileBytes(Utf8(drive_z) + "\\old.asc", "text");
  ASSERT_NE(SetEnvironmentVariableW(L"=Z:", drive_z.c_str()), 0);
  OpenFile(FileName("Z:OLD.ASC", "Z:old.asc"), FileAccess::kRead);
  char bytes[8];
  EXPECT_EQ(ReadNext(bytes), 4u);
  OpenFile(FileName("Z:NEW.LST", "z:new.lst"), FileAccess::kReadWriteCreate);
  WriteAt(0, "rec");
  CloseFile();
  SetEnvironmentVariableW(L"=Z:", nullptr);
  std::set<std::string> on_z;
  for (const auto& entry : std::filesystem::directory_iterator(drive_z)) {
    on_z.insert(Utf8(entry.path().filename().wstring()));
  }
  std::filesystem::remove_all(drive_z);
  EXPECT_EQ(on_z, (std::set<std::string>{"old.asc", "NEW.LST"}));
  EXPECT_EQ(Entries(), std::set<std::string>{}) << "a file was made on the process's drive";
}

TEST_F(WindowsFilesTest, TheLockIsOneByteFarPastTheEndAndHindersNothingElse) {
  WriteFileBytes("LIST.LST", "records");
  OpenFile("LIST.LST", FileAccess::kReadWriteCreate);
  const HANDLE other = CreateFileW(L"LIST.LST", GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  OVERLAPPED lock_byte{};
  lock_byte.Offset = 0xFFFFFFFE;
  lock_byte.OffsetHigh = 0x7FFFFFFF;
  EXPECT_EQ(LockFileEx(other, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                       &lock_byte),
            0)
      << "another run could take the lock";
  char bytes[7];
  DWORD read = 0;
  EXPECT_NE(ReadFile(other, bytes, sizeof bytes, &read, nullptr), 0);
  EXPECT_EQ(read, 7u);
  CloseFile();
  EXPECT_NE(LockFileEx(other, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                       &lock_byte),
            0);
  CloseHandle(other);
}

// The console's close, logoff and shutdown come on a thread of their own, which holds the ends
// while it puts an append back: the program's thread, which holds them for each write of an
// append, then writes no more. Holds of one thread nest.
TEST(WindowsTerminationTest, AHoldKeepsEveryOtherThreadWaitingUntilItsLastRelease) {
  HoldTerminations();
  HoldTerminations();
  std::atomic<bool> entered = false;
  std::thread other([&] {
    HoldTerminations();
    entered = true;
    ReleaseTerminations();
  });
  ReleaseTerminations();
  Sleep(200);
  EXPECT_FALSE(entered) << "another thread got past a hold";
  ReleaseTerminations();
  other.join();
  EXPECT_TRUE(entered);
}

// A close of the console puts an unfinished append back while the program's thread may be in
// the middle of one of its writes, and keeps the hold from then to the process's end: the
// program's thread, waiting for the hold at its next write, writes no more.
TEST(WindowsTerminationTest, AConsoleCloseRunsTheUndoAndKeepsTheHold) {
  static std::atomic<int> undos;
  undos = 0;
  UndoOnTermination([] { ++undos; });
  std::atomic<bool> handled = false, released = false, entered = false;
  std::thread console([&] {
    EXPECT_FALSE(OnConsoleEvent(CTRL_CLOSE_EVENT)) << "the process would not end";
    handled = true;
    Sleep(300);
    // Where the process would end, the test lets the hold go, if the handler still has it.
    if (!entered) {
      released = true;
      ReleaseTerminations();
    }
  });
  while (!handled) Sleep(1);
  HoldTerminations();
  entered = true;
  EXPECT_TRUE(released) << "the program's thread got the hold after the undo";
  ReleaseTerminations();
  console.join();
  UndoOnTermination(nullptr);
  EXPECT_EQ(undos, 1);
}

// Only a file system that makes no reservations (wine's) is held to the free space instead; a
// reservation refused, on a full disk above all, keeps the old text whole.
TEST(WindowsReservationTest, OnlyAFileSystemWithoutReservationsCannotReserve) {
  EXPECT_EQ(ReservationFailure(ERROR_CALL_NOT_IMPLEMENTED), kCannotReserve);
  EXPECT_EQ(ReservationFailure(ERROR_NOT_SUPPORTED), kCannotReserve);
  for (const long refused : {ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL, 1295L, ERROR_ACCESS_DENIED}) {
    EXPECT_EQ(ReservationFailure(static_cast<int>(refused)), static_cast<int>(refused))
        << "error " << refused;
  }
}

struct ErrorCase {
  DWORD error;
  FileOperation operation;
  int number;
};

TEST(WindowsFileErrorTest, EachSystemErrorHasItsNumber) {
  const ErrorCase cases[] = {
      {ERROR_FILE_NOT_FOUND, FileOperation::kOpenForReading, kFileNotFound},
      {ERROR_FILE_NOT_FOUND, FileOperation::kOpenForCreating, kPathNotFound},
      {ERROR_BAD_PATHNAME, FileOperation::kOpenForCreating, kPathNotFound},
      {ERROR_CANT_RESOLVE_FILENAME, FileOperation::kOpenForReading, kPathNotFound},  // a loop
      {ERROR_ACCESS_DENIED, FileOperation::kOpenForCreating, kPathFileAccessError},
      {ERROR_SHARING_VIOLATION, FileOperation::kOpenForReading, kPermissionDenied},
      {ERROR_LOCK_VIOLATION, FileOperation::kLocking, kPermissionDenied},
      {ERROR_TOO_MANY_OPEN_FILES, FileOperation::kOpenForReading, kTooManyFiles},
      {1295, FileOperation::kWriting, kDiskFull},  // the quota
      {ERROR_HANDLE_DISK_FULL, FileOperation::kWriting, kDiskFull},
      {ERROR_FILE_TOO_LARGE, FileOperation::kWriting, kDiskFull},
      {ERROR_FILENAME_EXCED_RANGE, FileOperation::kOpenForReading, kBadFileName},
      {ERROR_DEV_NOT_EXIST, FileOperation::kOpenForReading, kDeviceUnavailable},
      {ERROR_NOT_READY, FileOperation::kReading, kDiskNotReady},
      {ERROR_CRC, FileOperation::kReading, kDiskMediaError},
      {ERROR_SEM_TIMEOUT, FileOperation::kWriting, kDeviceTimeout},
      {ERROR_OUTOFMEMORY, FileOperation::kReading, kOutOfMemory},
      {ERROR_NETNAME_DELETED, FileOperation::kReading, kDeviceIoError},
  };
  for (const ErrorCase& c : cases) {
    EXPECT_EQ(FileErrorNumber(static_cast<int>(c.error), c.operation), c.number)
        << "error " << c.error;
  }
}

TEST(WindowsFileErrorTest, ASearchAnswersAbsentUnlessTheMachineFails) {
  for (const DWORD absent : {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED,
                             ERROR_INVALID_NAME}) {
    EXPECT_EQ(RaisedError([&] { RaiseIfSearchCannotAnswer(static_cast<int>(absent), "X"); }), 0);
  }
  EXPECT_EQ(RaisedError([] { RaiseIfSearchCannotAnswer(ERROR_NOT_ENOUGH_MEMORY, "X"); }),
            kOutOfMemory);
  EXPECT_EQ(RaisedError([] { RaiseIfSearchCannotAnswer(ERROR_TOO_MANY_OPEN_FILES, "X"); }),
            kTooManyFiles);
  EXPECT_EQ(RaisedError([] { RaiseIfSearchCannotAnswer(ERROR_CRC, "X"); }), kDeviceIoError);
}

}  // namespace
