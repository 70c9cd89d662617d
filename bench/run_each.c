// Runs a program once for each number of a range, one process after the other, as a batch
// script would but without a shell's own cost between them. Every "#####" in an argument
// becomes the number, five digits wide. Exits 1 as soon as one run fails.
// Usage: run_each FIRST LAST PROGRAM [ARGUMENT...]
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>

extern char** environ;

enum { kMaxArguments = 16, kMaxLength = 4096 };

int main(int argc, char** argv) {
  if (argc < 4 || argc - 3 > kMaxArguments) return 2;
  const long first = atol(argv[1]);
  const long last = atol(argv[2]);
  static char texts[kMaxArguments][kMaxLength];
  char* arguments[kMaxArguments + 1] = {0};
  for (long number = first; number <= last; ++number) {
    for (int i = 3; i < argc; ++i) {
      char* out = texts[i - 3];
      const char* in = argv[i];
      size_t length = 0;
      while (*in != '\0' && length + 6 < kMaxLength) {
        if (strncmp(in, "#####", 5) == 0) {
          length += (size_t)snprintf(out + length, 6, "%05ld", number);
          in += 5;
        } else {
          out[length++] = *in++;
        }
      }
      out[length] = '\0';
      arguments[i - 3] = out;
    }
    pid_t child;
    int status;
    if (posix_spawn(&child, arguments[0], NULL, NULL, arguments, environ) != 0) return 1;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      return 1;
    }
  }
  return 0;
}
