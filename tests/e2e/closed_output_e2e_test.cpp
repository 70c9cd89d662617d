// A reader of standard output that has gone away: the screen text is lost, the conversion is not.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/run_program.h"

namespace {

// Runs recflip in directory with standard output a pipe whose reading end is already closed.
int RunIntoClosedPipe(const std::string& directory, const std::vector<std::string>& args) {
  int ends[2];
  if (pipe(ends) != 0) return -1;
  close(ends[0]);
  const std::string binary = RecflipBinary();
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    const int input = open("/dev/null", O_RDONLY);
    if (input < 0 || chdir(directory.c_str()) != 0) _exit(126);
    dup2(input, 0);
    dup2(ends[1], 1);
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  close(ends[1]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

TEST(ClosedOutputTest, TheConversionStillCompletes) {
  const std::string directory = ScratchDirectory();
  const std::string source = std::string(std::getenv("RECFLIP_SOURCE_DIR")) + "/samples/";
  WriteFileBytes(directory + "/SAMPLE.LST", ReadFileBytes(source + "SAMPLE.LST"));

  EXPECT_EQ(RunIntoClosedPipe(directory, {"-C:1", "-D:SAMPLE.LST", "-A:SAMPLE.ASC"}), 0);
  EXPECT_EQ(ReadFileBytes(directory + "/SAMPLE.ASC"), ReadFileBytes(source + "SAMPLE.ASC"));
}

}  // namespace
