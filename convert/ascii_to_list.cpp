#include "convert/ascii_to_list.h"

#include <cstdint>
#include <string>

#include "console/screens.h"
#include "convert/file_exists.h"
#include "convert/formats.h"
#include "convert/line_reader.h"
#include "convert/line_table.h"
#include "convert/program_values.h"
#include "convert/record_file.h"
#include "platform/file_errors.h"
#include "platform/files.h"

namespace {

// The first pass over the text: what it met tells the run's end whether the text held LF but
// no CR, also when the pass ended early for a line too long (the common fate of such a text).
TextInput FirstPass;
bool FirstPassEnded = false;

// A regular text is read twice through its one open and lock, so that both passes read the same
// bytes and the table is made once at its final size; each pass reads from its first byte in
// large chunks.
LineTable ReadTextTwice() {
  // Every line is counted, however many there are; a count too large for the table is refused
  // only once the whole text has been read. The count is 64-bit so that no text can wrap it.
  TextInput& counting = FirstPass;
  int64_t count = 0;
  do {
    ++count;
    SkipTextLine(counting);
  } while (!TextAtEnd(counting));
  FirstPassEnded = true;
  LineTable table = CreateLineTable(count, counting.file);

  // Exactly count lines, with no end test.
  std::string line;
  TextInput reading;
  int64_t offset = 0;
  StartText(
      reading,
      [&offset](std::span<char> into) {
        const size_t got = ReadAt(offset, into);
        offset += static_cast<int64_t>(got);
        return got;
      },
      FirstPass.file);
  for (int64_t j = 1; j <= count; ++j) {
    ReadTextLine(reading, line);
    StoreLine(table, j, line);
  }
  return table;
}

// A text that can be read only once (a pipe, a FIFO, a device): its lines are kept as they come
// and counted in the same pass. Lines past the most that a table holds are only counted, so that
// a long source fails as a long file does, after it has been read.
LineTable ReadTextOnce() {
  TextInput& input = FirstPass;
  LineTable table;
  int64_t count = 0;
  std::string line;
  do {
    ReadTextLine(input, line);
    if (++count <= kMaxLines) AddLine(table, FitLine(line));
  } while (!TextAtEnd(input));
  FirstPassEnded = true;
  CheckTableSize(count, input.file);
  return table;
}

}  // namespace

bool TextWasReadAsOneLine() {
  return (FirstPassEnded || FirstPass.line_too_long) && FirstPass.lf_read && !FirstPass.cr_read;
}

void AsciiToList() {
  if (FileExists(AsciiFileName()) == 0) ShowNotFound(Program.AsciiFile);
  OpenFile(AsciiFileName(), FileAccess::kRead);
  StartText(FirstPass, ReadNext, ContextOf(AsciiFileName()));
  FirstPassEnded = false;
  LineTable table = OpenFileIsRegular() ? ReadTextTwice() : ReadTextOnce();
  CloseFile();

  OpenFile(ListFileName(), FileAccess::kReadWriteCreate);
  // The first new record begins at existing x 96: behind the old end, over a fragment that does
  // not count, or past one that does (the gap is left as the file system fills it). The append is
  // all or nothing: an end before the list is closed puts it back.
  const int64_t existing = ExistingRecords(OpenFileSize());
  const int64_t count = LineCount(table);
  BeginRecordAppend(existing + 1);
  for (int64_t k = 1; k <= count; ++k) {
    Program.RecordBuffer = LineToRecord(FetchLine(table, k));
    WriteRecord(existing + k);
  }
  CloseFile();
  ReleaseLineTable(table);
}
