#include "platform/file_errors.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "failure/error_messages.h"

namespace {

using Op = FileOperation;

struct Case {
  int err;
  Op operation;
  int error_number;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << "errno " << c.err << " operation " << static_cast<int>(c.operation);
}

class FileErrorNumberTest : public testing::TestWithParam<Case> {};

TEST_P(FileErrorNumberTest, MapsErrnoForItsOperation) {
  EXPECT_EQ(FileErrorNumber(GetParam().err, GetParam().operation), GetParam().error_number)
      << testing::PrintToString(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileErrorNumberTest,
    testing::Values(
        // A missing file is "not found" only where it was to be read.
        Case{ENOENT, Op::kOpenForReading, kFileNotFound},
        Case{ENOENT, Op::kOpenForCreating, kPathNotFound},
        Case{ENOTDIR, Op::kOpenForReading, kPathNotFound},
        Case{ELOOP, Op::kOpenForCreating, kPathNotFound},
        Case{EACCES, Op::kOpenForCreating, kPathFileAccessError},
        Case{EPERM, Op::kWriting, kPathFileAccessError},
        Case{EISDIR, Op::kOpenForCreating, kPathFileAccessError},
        Case{EISDIR, Op::kReading, kPathFileAccessError},
        Case{EROFS, Op::kOpenForCreating, kPermissionDenied},
        Case{ETXTBSY, Op::kOpenForCreating, kPermissionDenied},
        // EAGAIN is a lock only when an open meets it.
        Case{EAGAIN, Op::kOpenForReading, kPermissionDenied},
        Case{EAGAIN, Op::kReading, kDeviceIoError},
        // A lock that cannot be taken at all is a lock violation; on other calls ENOLCK is not.
        Case{ENOLCK, Op::kLocking, kPermissionDenied},
        Case{EDEADLK, Op::kLocking, kPermissionDenied},
        Case{EAGAIN, Op::kLocking, kPermissionDenied},
        Case{ENOLCK, Op::kReading, kDeviceIoError},
        Case{EIO, Op::kLocking, kDeviceIoError},
        Case{EMFILE, Op::kOpenForReading, kTooManyFiles},
        Case{ENFILE, Op::kOpenForCreating, kTooManyFiles},
        // No room: for a new directory entry "too many files", for data "disk full".
        Case{ENOSPC, Op::kOpenForCreating, kTooManyFiles},
        Case{EDQUOT, Op::kOpenForCreating, kTooManyFiles},
        Case{EMLINK, Op::kOpenForCreating, kTooManyFiles},
        Case{ENOSPC, Op::kWriting, kDiskFull},
        Case{EDQUOT, Op::kWriting, kDiskFull},
        Case{EFBIG, Op::kWriting, kDiskFull},
        Case{ENAMETOOLONG, Op::kOpenForReading, kBadFileName},
        Case{ENXIO, Op::kOpenForReading, kDeviceUnavailable},
        Case{ENODEV, Op::kOpenForCreating, kDeviceUnavailable},
        Case{ENOMEDIUM, Op::kReading, kDiskNotReady},
        Case{EMEDIUMTYPE, Op::kReading, kDiskMediaError},
        Case{ETIMEDOUT, Op::kWriting, kDeviceTimeout},
        Case{ENOMEM, Op::kOpenForReading, kOutOfMemory},
        Case{EIO, Op::kReading, kDeviceIoError}, Case{EIO, Op::kSearching, kDeviceIoError},
        Case{EINVAL, Op::kWriting, kDiskFull}));

}  // namespace
