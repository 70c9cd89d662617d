#include "convert/list_to_ascii.h"

#include "app/options.h"
#include "console/screens.h"
#include "convert/file_exists.h"
#include "convert/formats.h"
#include "convert/line_table.h"
#include "convert/record_file.h"
#include "platform/files.h"

void ListToAscii() {
  if (FileExists(ListFile) == 0) ShowNotFound(ListFile);

  // Every record is read and the list file closed before the ASCII file is opened, so both
  // names may denote the same file.
  OpenFile(ListFile, FileAccess::kRead);
  const int64_t count = ExistingRecords(OpenFileSize());
  LineTable lines = CreateLineTable(count);
  for (int64_t i = 1; i <= count; ++i) {
    ReadRecord(i);
    const AsciiLine line = RecordToLine(RecordBuffer);
    StoreLine(lines, i, {line.data(), line.size()});
  }
  CloseFile();

  OpenFile(AsciiFile, FileAccess::kWriteText);
  for (int64_t i = 1; i <= count; ++i) {
    const AsciiLine& line = FetchLine(lines, i);
    WriteBuffered({line.data(), line.size()});
    WriteBuffered(kLineEnd);
  }
  CloseFile();
  ReleaseLineTable(lines);
}
