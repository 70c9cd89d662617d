#include "app/ends.h"

#include <string>

#include "app/entry.h"
#include "app/options.h"
#include "app/shown_names.h"
#include "console/display.h"
#include "convert/ascii_to_list.h"
#include "convert/program_values.h"
#include "failure/error_messages.h"
#include "platform/conventions.h"
#include "platform/file_errors.h"
#include "platform/files.h"
#include "platform/signals.h"
#include "platform/terminal.h"

namespace {

std::string AsciiFileShown() { return TypedFileName(Program.AsciiFile, Program.TypedAsciiFile); }

// The source that the run looked for, as typed and found: the list file in mode 1, the ASCII
// file in mode 2.
std::string SourceName() {
  return ModeValue(Program.ConversionMode) == 2
             ? AsciiFileShown()
             : TypedFileName(Program.ListFile, Program.TypedListFile);
}

// A name typed with quotes, which the command text takes as they stand, is told how to reach
// such a file.
std::string Advice(std::string_view typed) {
  return HoldsAQuote(typed) ? "; " + std::string(BlankNameAdvice()) : std::string();
}

// Whether the words past the third read as the rest of a name typed with a blank: they follow
// an option that names a file, and do not begin as an option does.
bool RestOfAName(std::string_view dropped) {
  const std::string& third = ArgWords[kArgCapacity - 1];
  return (third.starts_with("-D:") || third.starts_with("-A:")) && !dropped.starts_with('-');
}

// The warnings of the run, before the line of its end: words that no slot took, and a text
// read as one line for want of a CR.
void WriteWarnings() {
  static bool written = false;  // a failure while closing comes to the other end
  if (written) return;
  written = true;
  if (const std::string& dropped = WordsDropped(); !dropped.empty()) {
    WriteErrorLine("recflip: " + Quoted(dropped, true) + ": warning: only three words are read" +
                   (RestOfAName(dropped) ? "; a name cannot hold a blank\n" : "\n"));
  }
  if (TextWasReadAsOneLine()) {
    WriteErrorLine("recflip: " + Quoted(AsciiFileShown(), true) +
                   ": warning: no line of it ends in CR LF, so it is read as one line; "
                   "convert it first (unix2dos)\n");
  }
}

}  // namespace

void EndNormally(ExitStatus status) {
  CloseFile();
  FinishConsole();
  RestoreBreakKeys();
  WriteWarnings();
  if (status == kExitNotFound) {
    const std::string typed = SourceName();
    WriteErrorLine("recflip: " + Quoted(typed) + ": not found" + Advice(typed) + "\n");
  }
  if (status == kExitUsage) {
    WriteErrorLine("recflip: " + UsageFault() + "; try 'recflip --help'\n");
  }
}

void ReportFailure(const FatalError& failure) {
  ShowReport(FatalReport(failure.number, failure.location.unit, failure.location.position));
}

std::string BeginFatalEnd(const FatalError& failure) {
  UndoUnfinishedAppend();  // the list as it was before the report is written
  // Taken before the close, which may fail in turn: the line tells of the first failure.
  const std::string file = TypedFileName(failure.context.file, failure.context.typed_file);
  std::string line = FatalErrorLine(failure.number, file.empty() ? file : Quoted(file),
                                    failure.context.reason);
  line.insert(line.size() - 1, Advice(file));
  ReportFailure(failure);
  return line;
}

int FinishFatalEnd(const std::string& line) {
  if (StandardInputIsConsole() && StandardOutputIsConsole()) {
    ShowReport("\r\nHit any key to return to system");
    AwaitKeyPress();
    ShowReport("\r\n");
  }
  FinishConsole();
  RestoreBreakKeys();
  WriteWarnings();
  WriteErrorLine(line);
  return kExitFatal;
}
