// The process: how it starts.
#pragma once

#include <string>

// Each of the standard streams that is closed is made safe to use: on Linux, descriptors 0, 1
// and 2 are opened on /dev/null, so that no file or terminal that the program opens later takes
// its number (a closed standard output then counts as redirected). Called first, before anything
// is opened.
void OpenClosedStandardStreams();

// The command text as the system hands it to the program, where it does (Windows): what follows
// the program's name, in text as code page 437 bytes (a character that the code page lacks as
// '?') and in typed as the characters typed (UTF-8). False where the system gives the program
// only its arguments, which the caller then joins.
bool SystemCommandTail(std::string& text, std::string& typed);
