/*
 * Tests reading and writing 96-byte records by number against real files in a scratch directory.
 * ReadRecord fills the shared Program.RecordBuffer and WriteRecord stores it, so the tests compare
 * that buffer's encoded bytes, or the closed file, with the bytes expected.
 */
#include "convert/record_file.h"

#include <gtest/gtest.h>

#include "convert/formats.h"
#include "convert/program_values.h"
#include "platform/files.h"
#include "tests/scratch_files.h"
#include "tests/test_bytes.h"

namespace {

std::string BufferBytes() {
  const RecordBytes bytes = EncodeRecord(Program.RecordBuffer);
  return {bytes.data(), bytes.size()};
}

class RecordFileTest : public testing::Test {
 protected:
  void SetUp() override { root = ScratchDirectory(); }
  // Also runs after the write test, which has already closed its file.
  void TearDown() override { CloseFile(); }
  std::string root;
};

TEST_F(RecordFileTest, ReadsRecordsCompletingAShortOneWithZeros) {
  const std::string data = Bytes(96 + 49, 1);
  WriteFileBytes(root + "/d.lst", data);
  OpenFile(root + "/d.lst", FileAccess::kRead);
  // Records count from 1: record 2 starts at byte 96, where 49 bytes are left, so 47 zeros
  // complete it.
  ReadRecord(2);
  EXPECT_EQ(BufferBytes(), data.substr(96) + std::string(47, '\0'));
  ReadRecord(1);
  EXPECT_EQ(BufferBytes(), data.substr(0, 96));
  ReadRecord(3);  // past the end: no error
  EXPECT_EQ(BufferBytes(), std::string(96, '\0'));
}

TEST_F(RecordFileTest, A49ByteListGivesALineOfItsBytesAndZeros) {
  const std::string data(49, 'q');
  WriteFileBytes(root + "/d.lst", data);
  OpenFile(root + "/d.lst", FileAccess::kRead);
  ReadRecord(1);
  const AsciiLine line = RecordToLine(Program.RecordBuffer);
  // The 96 bytes split 30 + 30 + 35 + 1, the last shown as a number.
  EXPECT_EQ(std::string(line.data(), line.size()),
            std::string(30, 'q') + "," + std::string(19, 'q') + std::string(11, '\0') + "," +
                std::string(35, '\0') + ",0");
}

TEST_F(RecordFileTest, WritesRecordsAtTheirPlaceAlsoPastTheEnd) {
  OpenFile(root + "/NEW.LST", FileAccess::kReadWriteCreate);
  Program.RecordBuffer = DecodeRecord(EncodeRecord(LineToRecord("A")));
  const std::string first = BufferBytes();
  WriteRecord(3);
  Program.RecordBuffer.CodeByte = 7;
  WriteRecord(1);
  CloseFile();
  // CodeByte is the record's last byte, at index 95.
  std::string second = first;
  second[95] = 7;
  EXPECT_EQ(ReadFileBytes(root + "/NEW.LST"), second + std::string(96, '\0') + first);
}

}  // namespace
