// The I/O floor of a Dir.Lst-to-ASCII conversion: the system calls that conversion must make
// and nothing else. open, fstat, one 96-byte pread per record, close; open with truncation, one
// write of the whole text, close. With a DIRECTORY, that directory is listed first, once (the
// floor of a run that must list it to learn that its new file's name is free).
// Usage: io_floor_list_to_ascii LIST TEXT [DIRECTORY]
#include <string.h>

#include "io_floor.h"

static char text[kMaxRecords * kLineSize];

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) return 2;
  if (argc == 4) ListOrDie(argv[3]);
  const int list = OpenOrDie(argv[1], O_RDONLY);
  const long long count = RecordCount(SizeOrDie(list));
  if (count < 1 || count > kMaxRecords) return 1;
  for (long long i = 0; i < count; ++i) {
    // Straight into the line's place: the floor pays for no conversion.
    char* line = text + i * kLineSize;
    ssize_t n;
    do n = pread(list, line, kRecordSize, i * kRecordSize); while (n < 0 && errno == EINTR);
    if (n < 0) return 1;
  }
  CloseOrDie(list);

  const int out = OpenOrDie(argv[2], O_WRONLY | O_CREAT | O_TRUNC);
  const char* bytes = text;
  size_t left = (size_t)count * kLineSize;
  while (left > 0) {
    const ssize_t n = write(out, bytes, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 1;
    bytes += n;
    left -= (size_t)n;
  }
  CloseOrDie(out);
  return 0;
}
