// Records of the open Dir.Lst file, by number (from 1), through Program.RecordBuffer.
#pragma once

#include <cstdint>

// Record number into Program.RecordBuffer by one positioned read of up to 96 bytes. The bytes that the
// file does not hold (a short last record, a record at or past the end) read as 00h.
void ReadRecord(int64_t number);

// Program.RecordBuffer as record number: 96 bytes at (number - 1) x 96, also past the end of the file.
void WriteRecord(int64_t number);
