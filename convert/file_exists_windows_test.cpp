#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "convert/file_exists.h"
#include "platform/file_names.h"
#include "tests/scratch_files.h"

namespace {

// The probe on Windows: every long name matched by the program's own rule, case ignored as
// Windows ignores it.
TEST(WindowsFileExistsTest, MatchesLongNamesOnlyAndNeverADirectory) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(ScratchDirectory());
  ForgetNames();
  WriteFileBytes("longname.lstx", "");  // its short name, LONGNA~1.LST, would match *.LST
  std::filesystem::create_directory("folder.lst");
  std::filesystem::create_directory("sub");
  WriteFileBytes("sub/Data.Asc", "");
  std::filesystem::create_directory("uni");
  std::ofstream(std::filesystem::path(u8"uni/caf\u00E9.lst"));
  struct Case {
    FileName name;
    int16_t answer;
  } cases[] = {
      {FileName("*.LST", "*.lst"), 0},       {FileName("FOLDER.LST", "folder.lst"), 0},
      {FileName("*.LSTX", "*.lstx"), -1},    {FileName("SUB\\DATA.ASC", "sub\\data.asc"), -1},
      {FileName("SUB/D?TA.*", "sub/d?ta.*"), -1}, {FileName("NODIR\\*.*", "nodir\\*.*"), 0},
      // Letters beyond ASCII: case ignored as Windows ignores it, "?" one character.
      {FileName("UNI/CAF\x90.*", "uni/CAF\xC3\x89.*"), -1},
      {FileName("UNI/CAF?.LST", "uni/caf?.lst"), -1},
      {FileName("UNI/CAF??.LST", "uni/caf??.lst"), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileExists(c.name), c.answer) << c.name.typed;
  }
  ForgetNames();
  std::filesystem::current_path(previous);
}

}  // namespace
