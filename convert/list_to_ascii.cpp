#include "convert/list_to_ascii.h"

#include "console/screens.h"
#include "convert/file_exists.h"
#include "convert/formats.h"
#include "convert/line_table.h"
#include "convert/program_values.h"
#include "convert/record_file.h"
#include "platform/files.h"

void ListToAscii() {
  if (FileExists(ListFileName()) == 0) ShowNotFound(Program.ListFile);

  // Every record is read and the list file closed before the ASCII file is opened, so both
  // names may denote the same file.
  OpenFile(ListFileName(), FileAccess::kRead);
  const int64_t count = ExistingRecords(OpenFileSize());
  LineTable lines = CreateLineTable(count);
  for (int64_t i = 1; i <= count; ++i) {
    ReadRecord(i);
    StoreLine(lines, i, RecordToLine(Program.RecordBuffer));
  }
  CloseFile();

  // The table holds each line with its CR LF, so its memory is the text, written in one piece.
  OpenFile(AsciiFileName(), FileAccess::kWriteText);
  WriteWholeText(TableText(lines));
  CloseFile();
  ReleaseLineTable(lines);
}
