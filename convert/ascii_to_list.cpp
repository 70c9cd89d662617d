#include "convert/ascii_to_list.h"

#include <cstdint>

#include "console/screens.h"
#include "convert/file_exists.h"
#include "convert/formats.h"
#include "convert/line_reader.h"
#include "convert/line_table.h"
#include "convert/program_values.h"
#include "convert/record_file.h"
#include "platform/files.h"

namespace {

// The text is read twice, so that the table is made once at its final size; each pass reads the
// file from its first byte in large chunks.

// Every line is counted, however many there are; a count too large for the table is refused
// only once the whole text has been read. The count is 64-bit so that no text can wrap it.
int64_t CountTextLines() {
  OpenFile(AsciiFileName(), FileAccess::kRead);
  TextInput input;
  input.refill = ReadNext;
  int64_t count = 0;
  do {
    ++count;
    SkipTextLine(input);
  } while (!TextAtEnd(input));
  CloseFile();
  return count;
}

// Exactly count lines, with no end test: a text that has lost lines since it was counted fails
// with 62 in ReadFittedLine.
void ReadTextLines(LineTable& table, int64_t count) {
  OpenFile(AsciiFileName(), FileAccess::kRead);
  TextInput input;
  input.refill = ReadNext;
  AsciiLine line;
  for (int64_t j = 1; j <= count; ++j) {
    ReadFittedLine(input, line);
    StoreLine(table, j, line);
  }
  CloseFile();
}

}  // namespace

void AsciiToList() {
  if (!FileExists(AsciiFileName())) ShowNotFound(Program.AsciiFile);
  const int64_t count = CountTextLines();
  LineTable table = CreateLineTable(count);
  ReadTextLines(table, count);

  OpenFile(ListFileName(), FileAccess::kRecords);
  // The first new record begins at existing x 96: behind the old end, over a fragment that does
  // not count, or past one that does (the gap is left as the file system fills it).
  const int64_t existing = ExistingRecords(OpenFileSize());
  for (int64_t k = 1; k <= count; ++k) {
    Program.RecordBuffer = LineToRecord(FetchLine(table, k));
    WriteRecord(existing + k);
  }
  CloseFile();
  ReleaseLineTable(table);
}
