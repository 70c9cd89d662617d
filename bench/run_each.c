// Runs a program once for each number of a range, one process after the other, as a batch
// script would but without a shell's own cost between them. Every "#####" in an argument
// becomes the number, five digits wide. Exits 1 as soon as one run fails.
//
// With a second command after "--", the two run by turns for each number, and the seconds
// that each took in all are printed on standard error: the two batches then meet the same load of a shared
// machine, from one millisecond to the next.
//
// Usage: run_each FIRST LAST PROGRAM [ARGUMENT...] [-- PROGRAM [ARGUMENT...]]
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>

extern char** environ;

enum { kMaxArguments = 16, kMaxLength = 4096 };

// The words of one command with "#####" made number; the texts live in texts.
static void Fill(char** words, int count, long number, char (*texts)[kMaxLength], char** into) {
  for (int i = 0; i < count; ++i) {
    char* out = texts[i];
    const char* in = words[i];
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
    into[i] = out;
  }
  into[count] = NULL;
}

// Runs the command; its seconds are added to spent. 0 when it exited with status 0.
static int Run(char** arguments, double* spent) {
  struct timespec start, end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t child;
  int status;
  if (posix_spawn(&child, arguments[0], NULL, NULL, arguments, environ) != 0) return 1;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return 1;
  }
  clock_gettime(CLOCK_MONOTONIC, &end);
  *spent += (double)(end.tv_sec - start.tv_sec) + (double)(end.tv_nsec - start.tv_nsec) / 1e9;
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const long first = atol(argv[1]);
  const long last = atol(argv[2]);
  char** words[2] = {argv + 3, NULL};
  int counts[2] = {argc - 3, 0};
  for (int i = 3; i < argc; ++i) {
    if (strcmp(argv[i], "--") == 0) {
      counts[0] = i - 3;
      words[1] = argv + i + 1;
      counts[1] = argc - i - 1;
      break;
    }
  }
  const int commands = words[1] != NULL ? 2 : 1;
  if (counts[0] < 1 || counts[0] > kMaxArguments || counts[1] > kMaxArguments) return 2;
  if (commands == 2 && counts[1] < 1) return 2;
  static char texts[2][kMaxArguments][kMaxLength];
  char* arguments[2][kMaxArguments + 1];
  double spent[2] = {0, 0};
  for (long number = first; number <= last; ++number) {
    for (int c = 0; c < commands; ++c) {
      // By turns, the first of the two alternating, so that neither always runs first.
      const int which = commands == 2 ? (int)((c + number) % 2) : 0;
      Fill(words[which], counts[which], number, texts[which], arguments[which]);
      if (Run(arguments[which], &spent[which]) != 0) return 1;
    }
  }
  if (commands == 2) fprintf(stderr, "%.6f %.6f\n", spent[0], spent[1]);
  return 0;
}
