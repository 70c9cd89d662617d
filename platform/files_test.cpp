/*
 * Runs the file interface against real files, a FIFO, a pipe, devices and a directory, using raw
 * system calls to set up each situation and inspect the result. The interface keeps a single open
 * file in global state, so the tests check what is read or written and also that a failed open or
 * replacement leaves no descriptor behind. That check depends on order: the lowest free descriptor
 * number is noted before the failure and compared afterwards. Permission cases run in a child
 * process, which reports the raised error as its exit code.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "failure/error_messages.h"
#include "tests/raised_error.h"
#include "tests/scratch_files.h"
#include "tests/test_bytes.h"

namespace {

// Runs fn as an ordinary user, so that file permissions hold also when the tests run as root,
// and ends the process with the error number that fn raised.
[[noreturn]] void ExitWithErrorAsUser(const std::function<void()>& fn) {
  if (!BecomeOrdinaryUser()) _exit(200);
  _exit(RaisedError(fn));
}

// The descriptor that the next open gets: the lowest one free.
int NextDescriptor() {
  const int fd = open("/dev/null", O_RDONLY);
  // Closed at once so that the number stays free; the result holds only until something else opens
  // a descriptor.
  close(fd);
  return fd;
}

// No file is held after a failure: its descriptor is free again, and closing at the program's
// end leaves alone whoever holds that descriptor next.
void ExpectNoFileHeld(int free_descriptor) {
  // Opened before CloseFile on purpose. If 5 was free and the failure leaked it, this open gets 6.
  // If 5 was released but still remembered, this open gets 5 and CloseFile would close it, which
  // the fcntl below detects.
  const int next = open("/dev/null", O_RDONLY);
  EXPECT_EQ(next, free_descriptor) << "the file's descriptor is still held";
  EXPECT_EQ(RaisedError(CloseFile), 0);
  EXPECT_NE(fcntl(next, F_GETFD), -1) << "closing closed a descriptor it no longer held";
  close(next);
}

class FilesTest : public testing::Test {
 protected:
  void SetUp() override {
    ForgetNames();
    root = ScratchDirectory();
  }
  // Also covers tests that end with the file still open; with none open, CloseFile returns at
  // once.
  void TearDown() override { CloseFile(); }
  std::string root;
};

TEST_F(FilesTest, ReadsAtAnyOffsetAndInOrder) {
  const std::string data = Bytes(200);
  WriteFileBytes(root + "/data.lst", data);
  OpenFile(root + "/DATA.LST", FileAccess::kRead);
  EXPECT_EQ(OpenFileSize(), 200);

  char record[96];
  // 200 bytes make two whole records of 96 and a tail of 8, starting at 192. Reading at or past
  // the end gives 0 bytes, not an error.
  EXPECT_EQ(ReadAt(96, record), 96u);
  EXPECT_EQ(std::string(record, 96), data.substr(96, 96));
  EXPECT_EQ(ReadAt(192, record), 8u);
  EXPECT_EQ(std::string(record, 8), data.substr(192));
  EXPECT_EQ(ReadAt(200, record), 0u);
  EXPECT_EQ(ReadAt(int64_t{1} << 40, record), 0u);

  // Reads at an offset do not move the file position, so this starts at byte 0 and gets 64, 64, 64
  // and 8 bytes.
  std::string read;
  char chunk[64];
  for (size_t n; (n = ReadNext(chunk)) > 0;) read.append(chunk, n);
  EXPECT_EQ(read, data);
  EXPECT_EQ(ReadNext(chunk), 0u);
  CloseFile();
}

// A FIFO has no space to reserve and nothing to cut: the text goes out in order.
TEST_F(FilesTest, ReplacesTheTextOfAFileThatIsNotRegularInOrder) {
  const std::string fifo = root + "/FIFO.ASC";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The reader must exist first, since opening a FIFO for writing waits for one; O_NONBLOCK lets
  // this open return without a writer.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  OpenFile(fifo, FileAccess::kReplaceText);
  EXPECT_FALSE(OpenFileIsRegular());
  ReplaceText("first\r\nsecond\r\n");
  CloseFile();
  char into[64];
  const ssize_t got = read(reader, into, sizeof into);
  close(reader);
  EXPECT_EQ(std::string(into, static_cast<size_t>(std::max<ssize_t>(got, 0))), "first\r\nsecond\r\n");
}

// A file that is not regular cannot be put back: its records go out in order, and an undo
// leaves them alone.
TEST_F(FilesTest, AppendsToAFileThatIsNotRegularInOrder) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // Opening through /proc gives the pipe a descriptor of its own, so the test can close ends[1]
  // and leave CloseFile to release the writing side.
  OpenFile("/proc/self/fd/" + std::to_string(ends[1]), FileAccess::kReadWriteCreate);
  close(ends[1]);
  EXPECT_EQ(OpenFileSize(), 0);
  BeginAppend(0);
  WriteAt(0, "one ");
  // The offset is ignored for a pipe: no gap appears between the two records. BeginAppend armed
  // nothing, so the undo below has no effect.
  WriteAt(96, "two");
  UndoUnfinishedAppend();
  CloseFile();
  char into[16];
  const ssize_t got = read(ends[0], into, sizeof into);
  close(ends[0]);
  EXPECT_EQ(std::string(into, static_cast<size_t>(std::max<ssize_t>(got, 0))), "one two");
}

TEST_F(FilesTest, AFullDiskClosesTheFileAndRaisesDiskFull) {
  const int free_descriptor = NextDescriptor();
  // This device accepts the open but fails each write with ENOSPC; it cannot reserve space either,
  // which is not an error, so the failure comes from the write itself.
  OpenFile("/dev/full", FileAccess::kReplaceText);
  EXPECT_EQ(RaisedError([] { ReplaceText("line\r\n"); }), kDiskFull);
  ExpectNoFileHeld(free_descriptor);
}

TEST_F(FilesTest, WritesRecordsAtSixtyFourBitOffsets) {
  OpenFile(root + "/NEW.LST", FileAccess::kReadWriteCreate);
  EXPECT_EQ(OpenFileSize(), 0);
  const std::string record = Bytes(96);
  WriteAt(96, record);  // past the end: the gap reads as 00h
  // 5,368,709,168; cut to 32 bits it would become 1,073,741,872, and the size check below would
  // fail.
  const int64_t far = (int64_t{5} << 30) + 48;  // beyond any 32-bit size
  WriteAt(far, record);
  EXPECT_EQ(OpenFileSize(), far + 96);
  char into[96];
  EXPECT_EQ(ReadAt(0, into), 96u);
  EXPECT_EQ(std::string(into, 96), std::string(96, '\0'));
  EXPECT_EQ(ReadAt(far, into), 96u);
  EXPECT_EQ(std::string(into, 96), record);
  CloseFile();

  OpenFile(root + "/new.lst", FileAccess::kReadWriteCreate);  // an existing file keeps its bytes
  EXPECT_EQ(OpenFileSize(), far + 96);
  CloseFile();
  unlink((root + "/NEW.LST").c_str());
}

struct OpenCase {
  const char* what;
  std::string name;  // below the scratch directory
  FileAccess access;
  int error_number;
};

// GoogleTest finds this by argument type and uses it to show a case in its messages.
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.what << " " << c.error_number; }

class OpenFailureTest : public testing::TestWithParam<OpenCase> {};

TEST_P(OpenFailureTest, RaisesTheErrorOfTheSituation) {
  const std::string root = ScratchDirectory();
  mkdir((root + "/sub").c_str(), 0755);
  WriteFileBytes(root + "/file", "x");
  // Gives the wildcard case something it could match, so its refusal cannot come from an empty
  // search.
  WriteFileBytes(root + "/any.lst", "x");
  const int free_descriptor = NextDescriptor();
  EXPECT_EQ(RaisedError([&] { OpenFile(root + "/" + GetParam().name, GetParam().access); }),
            GetParam().error_number)
      << GetParam().what;
  ExpectNoFileHeld(free_descriptor);
}

INSTANTIATE_TEST_SUITE_P(
    Situations, OpenFailureTest,
    testing::Values(
        OpenCase{"missing file", "NONE.LST", FileAccess::kRead, kFileNotFound},
        OpenCase{"missing directory", "NODIR/X.LST", FileAccess::kRead, kPathNotFound},
        OpenCase{"missing directory", "NODIR/X.ASC", FileAccess::kReplaceText, kPathNotFound},
        OpenCase{"missing directory", "SUB/NODIR/X", FileAccess::kReadWriteCreate, kPathNotFound},
        OpenCase{"file as directory", "FILE/X.ASC", FileAccess::kReplaceText, kPathNotFound},
        OpenCase{"file as directory", "FILE/X.LST", FileAccess::kRead, kPathNotFound},
        OpenCase{"directory", "SUB", FileAccess::kReplaceText, kPathFileAccessError},
        OpenCase{"directory", "SUB", FileAccess::kReadWriteCreate, kPathFileAccessError},
        OpenCase{"wildcard", "*.LST", FileAccess::kRead, kBadFileName},
        OpenCase{"reserved character", "A+B.ASC", FileAccess::kReplaceText, kBadFileName},
        OpenCase{"name too long", std::string(300, 'N'), FileAccess::kReplaceText, kBadFileName},
        OpenCase{"path too long", "SUB/" + std::string(5000, '/') + "X", FileAccess::kRead,
                 kBadFileName}));

TEST_F(FilesTest, ReadingADirectoryIsRefused) {
  // Linux lets a directory be opened for reading; the refusal comes with the first read, and the
  // file stays open until TearDown.
  OpenFile(root, FileAccess::kRead);
  char into[96];
  EXPECT_EQ(RaisedError([&] { ReadAt(0, into); }), kPathFileAccessError);
}

class PermissionTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    // Lets the ordinary user work in the scratch directory, so that refusals come from the modes
    // of the two entries below.
    chmod(root.c_str(), 0777);
    WriteFileBytes(root + "/read.only", Bytes(96));
    chmod((root + "/read.only").c_str(), 0444);
    mkdir((root + "/locked").c_str(), 0555);
  }
};

TEST_F(PermissionTest, AReadOnlyListFileIsReadAndItsFirstWriteRefused) {
  EXPECT_EXIT(ExitWithErrorAsUser([&] {
                OpenFile(root + "/READ.ONLY", FileAccess::kReadWriteCreate);
                char into[96];
                // A wrong read exits with 201, keeping it apart from the refused write that the
                // test expects.
                if (ReadAt(0, into) != 96 || std::string(into, 96) != Bytes(96)) _exit(201);
                WriteAt(96, Bytes(96));
              }),
              testing::ExitedWithCode(kPathFileAccessError), "");
}

TEST_F(PermissionTest, AFileThatMayNotBeWrittenOrCreatedIsRefused) {
  EXPECT_EXIT(ExitWithErrorAsUser([&] { OpenFile(root + "/read.only", FileAccess::kReplaceText); }),
              testing::ExitedWithCode(kPathFileAccessError), "");
  // Creation is refused, and the fallback to reading finds no file; the first refusal is the one
  // raised, not the missing file.
  EXPECT_EXIT(ExitWithErrorAsUser([&] { OpenFile(root + "/locked/NEW", FileAccess::kReadWriteCreate); }),
              testing::ExitedWithCode(kPathFileAccessError), "");
  EXPECT_EXIT(ExitWithErrorAsUser([&] { OpenFile(root + "/locked/NEW", FileAccess::kReplaceText); }),
              testing::ExitedWithCode(kPathFileAccessError), "");
}

}  // namespace
