/*
 * Turns record numbers into byte offsets and moves one record at a time between the open file and
 * Program.RecordBuffer, decoding on reading and encoding on writing.
 */
#include "convert/record_file.h"

#include "convert/formats.h"
#include "convert/program_values.h"
#include "platform/files.h"

namespace {

// Record 1 lies at byte 0, record 3 at 2 x 96 = 192.
int64_t RecordOffset(int64_t number) { return (number - 1) * static_cast<int64_t>(kRecordSize); }

}  // namespace

void ReadRecord(int64_t number) {
  RecordBytes bytes{};  // what the file does not hold stays 00h
  ReadAt(RecordOffset(number), bytes);
  Program.RecordBuffer = DecodeRecord(bytes);
}

size_t ReadNextRecord() {
  RecordBytes bytes{};
  const size_t size = ReadNext(bytes);
  Program.RecordBuffer = DecodeRecord(bytes);
  return size;
}

void BeginRecordAppend(int64_t first) { BeginAppend(RecordOffset(first)); }

void WriteRecord(int64_t number) {
  const RecordBytes bytes = EncodeRecord(Program.RecordBuffer);
  WriteAt(RecordOffset(number), {bytes.data(), bytes.size()});
}
