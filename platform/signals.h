// The break keys, the termination signals and the stops.
//
// Ctrl+C and Ctrl+\ (SIGINT, SIGQUIT) are ignored for the whole run. SIGTERM and SIGHUP restore
// the terminal (the reset bytes written, the saved modes put back) and then end the process by
// that same signal, so the parent sees the real cause; one that was ignored at start (nohup)
// stays ignored. SIGTSTP, SIGTTIN and SIGTTOU restore the terminal the same way and stop the
// process; SIGCONT sets the running modes again and draws the whole screen anew.
#pragma once

#include <string_view>

void IgnoreBreakKeys();
void RestoreBreakKeys();

// Catches SIGTERM, SIGHUP, the stops and SIGCONT as above. Called once a terminal is used, before
// anything is drawn on it or its modes change: a run with no terminal has nothing to restore or
// draw, and the default actions of these signals then do all that is described above.
void CatchTerminalSignals();

// Catches SIGTERM and SIGHUP (one ignored at start stays ignored), so that they put an unfinished
// append back (UndoUnfinishedAppend) and restore the terminal before the process ends by them.
// Called when an append begins, also where no terminal is used; once is enough.
void CatchTermination();

// A reader of standard output that goes away (SIGPIPE) must not end a conversion half done: the
// screen text it would have read is lost, as on a full disk, and the conversion goes on.
void IgnoreClosedOutput();

// A file-size limit (ulimit -f) fails the write with EFBIG, like a full disk, instead of ending
// the process (SIGXFSZ) with the file half written and nothing reported.
void IgnoreFileSizeLimit();

// The bytes a termination or a stop writes to fd (at most 63 bytes kept), e.g. "show the cursor,
// reset colours"; fd is also the terminal that a continue draws on. fd -1: nothing is written.
void SetTerminationReset(int fd, std::string_view bytes);

// Around every write of the program to the terminal: whole_screen is what a continue draws from
// now on (the whole model, the terminal assumed to show anything). A continue that comes during
// the write leaves the drawing to the program: EndTerminalWrite says whether it must.
void BeginTerminalWrite(std::string_view whole_screen);
bool EndTerminalWrite();
