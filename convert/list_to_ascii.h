// Dir.Lst to ASCII: every record of ListFile becomes one 99-byte line of AsciiFile, which it
// replaces. A missing ListFile ends the program with the not-found screen.
#pragma once

void ListToAscii();
