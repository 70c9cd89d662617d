// A reader of standard output that has gone away: the screen text is lost, the conversion is not.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/run_program.h"

namespace {

TEST(ClosedOutputTest, TheConversionStillCompletes) {
  const std::string directory = ScratchDirectory();
  WriteFileBytes(directory + "/SAMPLE.LST", ReadFileBytes(SourceFile("samples/SAMPLE.LST")));

  const RunResult run = RunRecflip({"-C:1", "-D:SAMPLE.LST", "-A:SAMPLE.ASC"},
                                   {.directory = directory, .output_closed = true});
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(ReadFileBytes(directory + "/SAMPLE.ASC"), ReadFileBytes(SourceFile("samples/SAMPLE.ASC")));
}

}  // namespace
