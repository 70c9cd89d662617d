// Shared by the two I/O floor programs: the system calls they make, retried on EINTR and
// continued after a short transfer, and nothing else. Any failure exits with status 1.
#pragma once

#include "io_floor_sizes.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

static inline int OpenOrDie(const char* name, int flags) {
  int fd;
  do fd = open(name, flags, 0666); while (fd < 0 && errno == EINTR);
  if (fd < 0) exit(1);
  return fd;
}

static inline long long SizeOrDie(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) exit(1);
  return st.st_size;
}

static inline void CloseOrDie(int fd) {
  if (close(fd) != 0 && errno != EINTR) exit(1);
}

// Reads every entry of a directory with getdents64 into a 64 KiB buffer, and looks at nothing.
static inline void ListOrDie(const char* directory) {
  static char entries[64 * 1024];
  const int fd = OpenOrDie(directory, O_RDONLY | O_DIRECTORY);
  for (;;) {
    const long n = syscall(SYS_getdents64, fd, entries, sizeof entries);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) exit(1);
    if (n == 0) break;
  }
  CloseOrDie(fd);
}
