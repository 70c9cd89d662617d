// What the Windows source answers the console's control events with, for its tests.
#pragma once

#include <windows.h>

// The handler of the console's control events, on the thread that the system gives them: the
// break keys are ignored; a close, logoff or shutdown takes the hold of the terminations and
// keeps it (the program's thread writes no more), runs the undo and lets the process end.
BOOL WINAPI OnConsoleEvent(DWORD event);
