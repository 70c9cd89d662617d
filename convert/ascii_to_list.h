// ASCII to Dir.Lst: every line of AsciiFile becomes one record appended behind the records that
// ListFile already holds; ListFile is created when absent. A missing AsciiFile ends the program
// with the not-found screen.
#pragma once

void AsciiToList();
