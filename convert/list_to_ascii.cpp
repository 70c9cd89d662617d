#include "convert/list_to_ascii.h"

#include <array>

#include "console/screens.h"
#include "convert/file_exists.h"
#include "convert/formats.h"
#include "convert/line_table.h"
#include "convert/program_values.h"
#include "convert/record_file.h"
#include "platform/file_errors.h"
#include "platform/files.h"
#include "platform/system_memory.h"

namespace {

// A regular list file: its size gives the count, and each record is read by its number. A count
// out of the table's range (9) names list.
LineTable ReadListByNumber(const FailureContext& list) {
  const int64_t count = ExistingRecords(OpenFileSize());
  LineTable lines = CreateLineTable(count, list);
  for (int64_t i = 1; i <= count; ++i) {
    ReadRecord(i);
    StoreLine(lines, i, RecordToLine(Program.RecordBuffer));
  }
  return lines;
}

// A list that can be read only once (a pipe, a device): read in order to its end, the count taken
// by the same rule from the number of bytes read. Records past the most that a table holds are
// only counted, so that a long source fails as a long file does, after it has been read.
LineTable ReadListOnce(const FailureContext& list) {
  LineTable lines;
  int64_t size = 0;
  for (size_t got; (got = ReadNextRecord()) > 0;) {
    size += static_cast<int64_t>(got);
    // A short last record becomes a line only when the rule counts it.
    const bool counted = got == kRecordSize || ExistingRecords(size) > LineCount(lines);
    if (counted && LineCount(lines) < kMaxLines) AddLine(lines, RecordToLine(Program.RecordBuffer));
  }
  CheckTableSize(ExistingRecords(size), list);
  return lines;
}

}  // namespace

void ListToAscii() {
  if (FileExists(ListFileName()) == 0) ShowNotFound(Program.ListFile);

  // Every record is read and the list file closed before the ASCII file is opened, so both
  // names may denote the same file.
  OpenFile(ListFileName(), FileAccess::kRead);
  const FailureContext list = ContextOf(ListFileName());
  LineTable lines = OpenFileIsRegular() ? ReadListByNumber(list) : ReadListOnce(list);
  CloseFile();

  // The table holds each line with its CR LF, so its memory is the text, written in one piece.
  OpenFile(AsciiFileName(), FileAccess::kReplaceText);
  std::array<char, kTextChunkSize> piece;
  ReplaceText(TableTextSize(lines), [&](size_t at) { return TableTextPiece(lines, at, piece); });
  CloseFile();
  ReleaseLineTable(lines);
}
