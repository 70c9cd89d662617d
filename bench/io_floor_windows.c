// The I/O floors of both conversions on Windows: the system calls that each must make there and
// nothing else, as the POSIX floors are on Linux (io_floor_list_to_ascii.c,
// io_floor_ascii_to_list.c), each read or write continued after a short count.
//   io_floor_windows 1 LIST TEXT   open, size, one 96-byte read at its offset per record, close;
//                                  create or truncate the text, one write of it all, close
//   io_floor_windows 2 TEXT LIST   the text read twice in 16 KiB pieces; the list opened for
//                                  reading and writing (created when absent), its size, one
//                                  96-byte write at its offset per line behind its records, close
// Any failure exits with status 1.
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "io_floor_sizes.h"

static char text[128 * 1024];  // room for any text of 661 lines of 101 bytes
enum { kPiece = 16 * 1024 };

static HANDLE OpenOrDie(const char* name, DWORD access, DWORD disposition) {
  const HANDLE file = CreateFileA(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  NULL, disposition, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) exit(1);
  return file;
}

static long long SizeOrDie(HANDLE file) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size)) exit(1);
  return size.QuadPart;
}

static void CloseOrDie(HANDLE file) {
  if (!CloseHandle(file)) exit(1);
}

static OVERLAPPED At(long long offset) {
  OVERLAPPED at;
  memset(&at, 0, sizeof at);
  at.Offset = (DWORD)offset;
  at.OffsetHigh = (DWORD)(offset >> 32);
  return at;
}

static void ReadAtOrDie(HANDLE file, char* into, DWORD size, long long offset) {
  while (size > 0) {
    OVERLAPPED at = At(offset);
    DWORD n = 0;
    if (!ReadFile(file, into, size, &n, &at)) exit(1);
    if (n == 0) return;  // the end of the file
    into += n, size -= n, offset += n;
  }
}

static void WriteAtOrDie(HANDLE file, const char* bytes, DWORD size, long long offset) {
  while (size > 0) {
    OVERLAPPED at = At(offset);
    DWORD n = 0;
    if (!WriteFile(file, bytes, size, &n, &at) || n == 0) exit(1);
    bytes += n, size -= n, offset += n;
  }
}

static size_t ReadWhole(const char* name) {
  const HANDLE file = OpenOrDie(name, GENERIC_READ, OPEN_EXISTING);
  size_t have = 0;
  for (;;) {
    const size_t room = sizeof text - have;
    DWORD n = 0;
    if (!ReadFile(file, text + have, (DWORD)(room < kPiece ? room : kPiece), &n, NULL)) exit(1);
    if (n == 0) break;
    have += n;
    if (have == sizeof text) exit(1);
  }
  CloseOrDie(file);
  return have;
}

static int ListToAscii(const char* list_name, const char* text_name) {
  const HANDLE list = OpenOrDie(list_name, GENERIC_READ, OPEN_EXISTING);
  const long long count = RecordCount(SizeOrDie(list));
  if (count < 1 || count > kMaxRecords) return 1;
  // Straight into each line's place: the floor pays for no conversion.
  for (long long i = 0; i < count; ++i) ReadAtOrDie(list, text + i * kLineSize, kRecordSize, i * kRecordSize);
  CloseOrDie(list);
  const HANDLE out = OpenOrDie(text_name, GENERIC_WRITE, CREATE_ALWAYS);
  WriteAtOrDie(out, text, (DWORD)(count * kLineSize), 0);
  CloseOrDie(out);
  return 0;
}

static int AsciiToList(const char* text_name, const char* list_name) {
  const size_t size = ReadWhole(text_name);
  long long count = 0;
  for (const char* p = text; (p = memchr(p, '\n', size - (size_t)(p - text))) != NULL; ++p) ++count;
  ReadWhole(text_name);
  if (count < 1 || count > kMaxRecords) return 1;
  const HANDLE list = OpenOrDie(list_name, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
  const long long existing = RecordCount(SizeOrDie(list));
  for (long long k = 0; k < count; ++k) {
    WriteAtOrDie(list, text + k * kLineSize, kRecordSize, (existing + k) * kRecordSize);
  }
  CloseOrDie(list);
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  if (strcmp(argv[1], "1") == 0) return ListToAscii(argv[2], argv[3]);
  if (strcmp(argv[1], "2") == 0) return AsciiToList(argv[2], argv[3]);
  return 2;
}
