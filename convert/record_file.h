// Records of the open Dir.Lst file, by number (from 1), through Program.RecordBuffer.
#pragma once

#include <cstddef>
#include <cstdint>

// Record number into Program.RecordBuffer by one positioned read of up to 96 bytes. The bytes that the
// file does not hold (a short last record, a record at or past the end) read as 00h.
void ReadRecord(int64_t number);

// The next record of a file read in order into Program.RecordBuffer, by the same rule; answers
// how many bytes of it the file held (fewer than 96 only at its end, 0 past it).
size_t ReadNextRecord();

// Begins appending records from number first on: until the file is closed, an error or a
// termination signal puts it back as it was (BeginAppend).
void BeginRecordAppend(int64_t first);

// Program.RecordBuffer as record number: 96 bytes at (number - 1) x 96, also past the end of the file.
void WriteRecord(int64_t number);
