// Writes the benchmark's input files, the same bytes on every run:
//   make_bench_data list N FILE   a Dir.Lst file of N records
//   make_bench_data text N FILE   the text form of the same N records (99 bytes + CR LF each)
//   make_bench_data line L FILE   one line of L characters and CR LF
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kRecordSize = 96 };

// Record k: three blank-filled texts and a code byte that runs through 0 to 255.
static void MakeRecord(long k, unsigned char record[kRecordSize]) {
  char field[64];  // room for any long in the texts below
  memset(record, ' ', kRecordSize);
  snprintf(field, sizeof field, "ITEM %05ld", k + 1);
  memcpy(record, field, strlen(field));
  snprintf(field, sizeof field, "GROUP %03ld", k % 97);
  memcpy(record + 30, field, strlen(field));
  snprintf(field, sizeof field, "DESCRIPTION OF ITEM %05ld", k + 1);
  memcpy(record + 60, field, strlen(field));
  record[95] = (unsigned char)(k % 256);
}

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: make_bench_data list|text|line N FILE\n");
    return 2;
  }
  const long n = strtol(argv[2], NULL, 10);
  FILE* out = fopen(argv[3], "wb");
  if (out == NULL || n < 0) return 1;
  unsigned char record[kRecordSize];
  char code[4];
  for (long k = 0; strcmp(argv[1], "line") != 0 && k < n; ++k) {
    MakeRecord(k, record);
    if (strcmp(argv[1], "list") == 0) {
      fwrite(record, 1, kRecordSize, out);
      continue;
    }
    // The line: the three texts with commas between and the first digit of the code.
    snprintf(code, sizeof code, "%d", record[95]);
    fwrite(record, 1, 30, out);
    fputc(',', out);
    fwrite(record + 30, 1, 30, out);
    fputc(',', out);
    fwrite(record + 60, 1, 35, out);
    fputc(',', out);
    fputc(code[0], out);
    fputs("\r\n", out);
  }
  if (strcmp(argv[1], "line") == 0) {
    for (long i = 0; i < n; ++i) fputc('A' + (int)(i % 26), out);
    fputs("\r\n", out);
  }
  return fclose(out) == 0 ? 0 : 1;
}
