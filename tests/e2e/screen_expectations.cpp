/*
 * Learns whether a mode's converter works by running the program on a missing source, one run per
 * mode, and writes a fixed list.
 */
#include "tests/e2e/screen_expectations.h"

#include <map>

#include "tests/e2e/run_program.h"

bool ConverterLanded(int mode) {
  static std::map<int, bool> landed;
  if (!landed.contains(mode)) {
    const RunResult run =
        mode == 1 ? RunRecflip({"-C:1", "-D:MISSING.LST", "-A:X"}, {.directory = ScratchDirectory()})
                  : RunRecflip({"-C:2", "-D:X", "-A:MISSING.ASC"}, {.directory = ScratchDirectory()});
    landed[mode] = run.output.find(" not found") != std::string::npos;
  }
  return landed[mode];
}

void WriteOneRecordList(const std::string& path) {
  // Padded fields of 30, 30 and 35 bytes and the closing 05h make 96.
  std::string record = "FIRST" + std::string(25, ' ') + "SECOND" + std::string(24, ' ') + "THIRD" +
                       std::string(30, ' ') + '\x05';
  WriteFileBytes(path, record);
}
