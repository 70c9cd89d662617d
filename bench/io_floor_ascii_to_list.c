// The I/O floor of an ASCII-to-Dir.Lst conversion: the system calls that conversion must make
// and nothing else. The text read twice (open, read to its end in 16 KiB pieces as the
// program's line reader does, close), then the list file opened for reading and writing
// (created when absent), fstat, one 96-byte pwrite per line behind its existing records, close.
// Usage: io_floor_ascii_to_list TEXT LIST
#include <string.h>

#include "io_floor.h"

// Room for any text of 661 lines of 101 bytes.
static char text[128 * 1024];
enum { kPiece = 16 * 1024 };

static size_t ReadWhole(const char* name) {
  const int fd = OpenOrDie(name, O_RDONLY);
  size_t have = 0;
  for (;;) {
    const size_t room = sizeof text - have;
    const ssize_t n = read(fd, text + have, room < kPiece ? room : kPiece);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) exit(1);
    if (n == 0) break;
    have += (size_t)n;
    if (have == sizeof text) exit(1);
  }
  CloseOrDie(fd);
  return have;
}

static long long CountLines(size_t size) {
  long long lines = 0;
  for (const char* p = text; (p = memchr(p, '\n', size - (size_t)(p - text))) != NULL; ++p) ++lines;
  return lines;
}

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const long long count = CountLines(ReadWhole(argv[1]));
  ReadWhole(argv[1]);
  if (count < 1 || count > kMaxRecords) return 1;

  const int list = OpenOrDie(argv[2], O_RDWR | O_CREAT);
  const long long existing = RecordCount(SizeOrDie(list));
  for (long long k = 0; k < count; ++k) {
    ssize_t n;
    do {
      n = pwrite(list, text + k * kLineSize, kRecordSize, (existing + k) * kRecordSize);
    } while (n < 0 && errno == EINTR);
    if (n != kRecordSize) return 1;
  }
  CloseOrDie(list);
  return 0;
}
