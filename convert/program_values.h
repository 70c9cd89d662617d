// The program-wide values of the run, in one place. The entry sets the command texts and the
// three option values once, at start; afterwards they are only read. RecordBuffer is the one
// record variable through which both conversions read and write records.
#pragma once

#include <string>

#include "convert/formats.h"
#include "platform/file_names.h"

struct ProgramValues {
  // The command text as typed (cut at CR or NUL, the blanks at its start dropped), and the same
  // with a-z made capitals (as code page 437 bytes where the system hands over characters).
  std::string TypedCommandText;
  std::string CommandText;

  std::string ConversionMode;  // -C: empty or one character
  std::string ListFile;        // -D: the Dir.Lst file, as it stands in CommandText
  std::string AsciiFile;       // -A: the ASCII file, likewise
  // The same two names as typed: the words in the same slots of TypedCommandText. Only the
  // lookup of the files uses them; the screens and a new file's name use ListFile and AsciiFile.
  std::string TypedListFile;
  std::string TypedAsciiFile;

  ListRecord RecordBuffer{};
};

inline ProgramValues Program;

// The two files' names for opening them: upper case, and as typed.
inline FileName ListFileName() { return {Program.ListFile, Program.TypedListFile}; }
inline FileName AsciiFileName() { return {Program.AsciiFile, Program.TypedAsciiFile}; }
