// ASCII to Dir.Lst: every line of AsciiFile becomes one record appended behind the records that
// ListFile already holds; ListFile is created when absent. A missing AsciiFile ends the program
// with the not-found screen.
#pragma once

void AsciiToList();

// Whether the text that AsciiToList read held LF but no CR at all: it was read as one line, as
// the reading rules take it, though its lines were most likely meant to end at each LF. Also
// true when its first line was too long (error 5) with LF but no CR in it.
bool TextWasReadAsOneLine();
