// The sizes and the record count that every I/O floor program shares, on either system.
#pragma once

enum { kRecordSize = 96, kLineSize = 101, kMaxRecords = 661 };

// The record count of a list file of `size` bytes: size / 96 rounded to nearest, half to even.
static inline long long RecordCount(long long size) {
  long long count = size / kRecordSize;
  const long long rest = size % kRecordSize;
  if (rest > kRecordSize / 2 || (rest == kRecordSize / 2 && count % 2 == 1)) ++count;
  return count;
}
