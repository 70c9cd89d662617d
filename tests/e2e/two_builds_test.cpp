// The Linux and the Windows program side by side: started on the same files with the same
// arguments, the two must end with the same status, write the same bytes to redirected standard
// output and standard error (but for the system's own words for a failed call), and leave the
// same files, byte for byte. RECFLIP_BINARY is the Linux program,
// RECFLIP_WINDOWS_BINARY a launcher of the Windows one (tools/test.sh's Windows step sets both).
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/letters.h"
#include "tests/e2e/ascii_lines.h"
#include "tests/e2e/random_cases.h"
#include "tests/e2e/run_program.h"
#include "tests/fatal_report.h"

namespace {

using Files = std::map<std::string, std::string>;  // name below the run's directory: bytes

std::string WindowsProgram() {
  const char* program = std::getenv("RECFLIP_WINDOWS_BINARY");
  if (program == nullptr) throw std::runtime_error("RECFLIP_WINDOWS_BINARY is not set");
  return program;
}

void Fill(const std::string& directory, const Files& files) {
  for (const auto& [name, bytes] : files) {
    std::filesystem::create_directories(std::filesystem::path(directory + "/" + name).parent_path());
    WriteFileBytes(directory + "/" + name, bytes);
  }
}

// Both programs on files, each in a directory of its own below scratch (emptied first); what
// differs is a failure.
void ExpectTheSameRun(const Files& files, const std::vector<std::string>& args,
                      const std::string& scratch = ScratchDirectory()) {
  SCOPED_TRACE(testing::PrintToString(args));
  const std::string on_linux = scratch + "/linux", on_windows = scratch + "/windows";
  for (const std::string& directory : {on_linux, on_windows}) {
    std::filesystem::remove_all(directory);
    std::filesystem::create_directory(directory);
  }
  Fill(on_linux, files);
  Fill(on_windows, files);
  const RunResult linux_run = RunRecflip(args, {.directory = on_linux});
  const RunResult windows_run = RunRecflip(args, {.directory = on_windows, .program = WindowsProgram()});
  EXPECT_EQ(windows_run.exit_status, linux_run.exit_status);
  EXPECT_EQ(windows_run.output, linux_run.output);
  // A fatal error's line ends with the system's own reason, in each system's words; each
  // system ends the program's own lines as its texts end theirs; and a name is shown as the
  // Linux lookup found it on disk, as Windows was given it (it finds the file itself).
  std::string windows_errors = windows_run.errors;
  for (size_t at; (at = windows_errors.find("\r\n")) != std::string::npos;) {
    windows_errors.erase(at, 1);
  }
  EXPECT_EQ(UpperCased(WithoutSystemReason(windows_errors)),
            UpperCased(WithoutSystemReason(linux_run.errors)));
  EXPECT_EQ(DirectoryTree(on_windows), DirectoryTree(on_linux));
}

std::string SourceBytes(const std::string& path) {
  const std::string bytes = ReadFileBytes(SourceFile(path));
  if (bytes.empty()) throw std::runtime_error(path + " is missing or empty");
  return bytes;
}

TEST(TwoBuildsTest, TheSamplesBothWays) {
  const Files samples = {{"SAMPLE.LST", SourceBytes("samples/SAMPLE.LST")},
                         {"SAMPLE.ASC", SourceBytes("samples/SAMPLE.ASC")}};
  ExpectTheSameRun(samples, {"-C:1", "-D:SAMPLE.LST", "-A:NEW.ASC"});
  ExpectTheSameRun(samples, {"-C:2", "-D:SAMPLE.LST", "-A:SAMPLE.ASC"});
  // Typed in lower case: found as spelt on disk, a new file made under the upper-case name.
  ExpectTheSameRun(samples, {"-c:1", "-d:sample.lst", "-a:sub.asc"});
  ExpectTheSameRun(samples, {"-c:2", "-d:new.lst", "-a:sample.asc"});
}

// The benchmark's files, from its own generator beside the Linux program's build.
TEST(TwoBuildsTest, TheBenchmarkData) {
  const std::string generator =
      std::filesystem::path(RecflipBinary()).parent_path().string() + "/bench/make_bench_data";
  if (!std::filesystem::exists(generator)) GTEST_SKIP() << generator << " is not built";
  const std::string directory = ScratchDirectory();
  const auto make = [&](const std::string& kind, int n) {
    const std::string file = directory + "/" + kind + std::to_string(n);
    EXPECT_EQ(std::system((generator + " " + kind + " " + std::to_string(n) + " " + file).c_str()), 0);
    return ReadFileBytes(file);
  };
  for (const int records : {1, 100, 661}) {
    ExpectTheSameRun({{"DIR.LST", make("list", records)}}, {"-C:1", "-D:DIR.LST", "-A:DIR.ASC"});
    ExpectTheSameRun({{"DIR.ASC", make("text", records)}}, {"-C:2", "-D:DIR.LST", "-A:DIR.ASC"});
  }
  // The longest line a text may hold, and one more character (an error).
  ExpectTheSameRun({{"DIR.ASC", make("line", 32766)}}, {"-C:2", "-D:DIR.LST", "-A:DIR.ASC"});
  ExpectTheSameRun({{"DIR.ASC", make("line", 32767)}}, {"-C:2", "-D:DIR.LST", "-A:DIR.ASC"});
}

// The screens that end a run early, and errors that the files cause.
TEST(TwoBuildsTest, EveryEndOfARun) {
  const Files list = {{"DIR.LST", NumberedRecords(1, 3)}, {"OLD.ASC", "old\r\n"}};
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {},
           {"-C:3", "-D:A", "-A:B"},
           {"-C:1", "-D:none.lst", "-A:x"},
           {"-C:2", "-D:x", "-A:none.asc"},
           {"-C:1", "-D:dir.lst", "-A:nodir/out.asc"},
           {"-C:1", "-D:dir.lst", "-A:a+b.asc"},
           {"-C:1", "-D:d*.lst", "-A:x"},
           {"-C:2", "-D:dir.lst", "-A:old.asc/x"},
           {"-C:1", "-D:old.asc", "-A:new.asc"},
           {"-C:2", "-D:new.lst", "-A:dir.lst"},
       }) {
    ExpectTheSameRun(list, args);
  }
}

// Random lists and texts, both conversions.
TEST(TwoBuildsTest, GeneratedCases) {
  ForEachCase(40, [](std::mt19937& random, const std::string& scratch) {
    Files files;
    if (const std::optional<std::string> old = RandomList(random)) files["DIR.LST"] = *old;
    files["DIR.ASC"] = RandomText(random);
    ExpectTheSameRun(files, {"-C:2", "-D:DIR.LST", "-A:DIR.ASC"}, scratch);
    std::string list;
    for (int k = Between(random, 1, 30); k > 0; --k) {
      list += RandomField(random, 30) + RandomField(random, 30) + RandomField(random, 35) +
              static_cast<char>(Between(random, 0, 255));
    }
    list += RandomBytes(random, static_cast<size_t>(Between(random, 0, 95)), 0, 255);
    ExpectTheSameRun({{"DIR.LST", list}}, {"-C:1", "-D:DIR.LST", "-A:DIR.ASC"}, scratch);
  });
}

}  // namespace
