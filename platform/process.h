// The process: how it starts.
#pragma once

// Each of the descriptors 0, 1 and 2 that is closed is opened on /dev/null, so that no file or
// terminal that the program opens later takes its number (a closed standard output then counts
// as redirected). Called first, before anything is opened.
void OpenClosedStandardStreams();
