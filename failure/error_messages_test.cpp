/*
 * Pins the exact text of messages, reports and error lines, and the locations that errors carry.
 * The RaiseError test relies on a build whose ends are thrown, since it catches the FatalError.
 */
#include "failure/error_messages.h"

#include <gtest/gtest.h>

#include "failure/program_end.h"

namespace {

TEST(ErrorMessageTest, KnowsEveryNumberTheProgramRaises) {
  EXPECT_EQ(ErrorMessage(5), "Illegal function call");
  EXPECT_EQ(ErrorMessage(9), "Subscript out of range");
  EXPECT_EQ(ErrorMessage(61), "Disk full");
  EXPECT_EQ(ErrorMessage(62), "Input past end of file");
  EXPECT_EQ(ErrorMessage(72), "Disk-media error");
  EXPECT_EQ(ErrorMessage(75), "Path/File access error");
  EXPECT_EQ(ErrorMessage(76), "Path not found");
  // Gaps beside and between known numbers, both sides of the byte limit, and a negative one. 0
  // would also expose an entry left zero-filled in the table.
  for (int unknown : {0, 1, 6, 100, 255, 256, -1}) {
    EXPECT_EQ(ErrorMessage(unknown), "Unprintable error") << unknown;
  }
}

TEST(FatalReportTest, HasTheMessageModuleAndLocation) {
  // Two blanks precede "at": one pads the module name to 8, the other starts " at address ".
  EXPECT_EQ(FatalReport(61, 0x1A2B, 0x00FF),
            "\r\nDisk full in module RECFLIP  at address 1A2B:00FF\r\n");
  EXPECT_EQ(FatalReport(200, 0, 0xFFFF),
            "\r\nUnprintable error in module RECFLIP  at address 0000:FFFF\r\n");
  EXPECT_EQ(FatalReport(kOutOfStackSpace, 1, 2),
            "\r\nOut of stack space in module RECFLIP  at address 0001:0002\r\n");
  EXPECT_EQ(FatalReport(kFarHeapCorrupt, 1, 2), "\r\nFar heap corrupt\r\n");
}

TEST(FatalErrorLineTest, LeavesOutWhatDoesNotApply) {
  EXPECT_EQ(FatalErrorLine(75, "OUT.ASC", "Permission denied"),
            "recflip: OUT.ASC: error 75, Path/File access error: Permission denied\n");
  EXPECT_EQ(FatalErrorLine(9, "DIR.LST", ""), "recflip: DIR.LST: error 9, Subscript out of range\n");
  EXPECT_EQ(FatalErrorLine(57, "", "Input/output error"),
            "recflip: error 57, Device I/O error: Input/output error\n");
  EXPECT_EQ(FatalErrorLine(200, "", ""), "recflip: error 200, Unprintable error\n");
  // The internal failures have no number a user sees.
  EXPECT_EQ(FatalErrorLine(kStringSpaceCorrupt, "", ""), "recflip: String space corrupt\n");
}

TEST(RaiseErrorTest, ThrowsTheNumberWithTheCallersLocation) {
  // RaiseError must stay exactly two lines below this one, because the expected position is line +
  // 2; a line inserted between them breaks the test.
  const unsigned line = __LINE__;
  try {
    RaiseError(kDiskFull);
  } catch (const FatalError& failure) {
    EXPECT_EQ(failure.number, kDiskFull);
    EXPECT_EQ(failure.location.unit, LocationOf(__FILE__, line).unit);
    EXPECT_EQ(failure.location.position, line + 2);
    return;
  }
  FAIL() << "RaiseError returned";
}

// A report says the same whichever system's source of a service raised it: the service's unit,
// and no line.
TEST(LocationTest, BothSystemsSourcesOfAServiceAreOneUnitWithoutLines) {
  // A name without a system part, hashed whole, is the reference for the unit.
  const uint16_t files = LocationOf("files.cpp", 1).unit;
  for (const char* source :
       {"/src/platform/files_posix.cpp", "C:\\src\\platform\\files_windows.cpp"}) {
    // Both paths lose their directories, whichever slash they use, and then "_posix" or
    // "_windows", which leaves "files" and ".cpp" to hash like "files.cpp".
    EXPECT_EQ(LocationOf(source, 120).unit, files) << source;
    EXPECT_EQ(LocationOf(source, 120).position, 0) << source;
  }
  // Only the system part is dropped, so a different service keeps its own unit.
  EXPECT_NE(LocationOf("platform/file_names_posix.cpp", 1).unit, files);
  // A source shared by the systems keeps its line.
  EXPECT_EQ(LocationOf("convert/list_to_ascii.cpp", 120).position, 120);
}

}  // namespace
