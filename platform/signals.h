// The break keys, the termination signals and the stops.
//
// Ctrl+C and Ctrl+\ (SIGINT, SIGQUIT) are ignored for the whole run. The termination signals
// (every signal that ends a process by default and can be caught: SIGHUP, SIGTERM, SIGUSR1,
// SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO, SIGPWR) put an unfinished append back,
// restore the terminal (the reset bytes written, the saved modes put back) and then end the
// process by that same signal, so the parent sees the real cause; one that was ignored at start
// (nohup) stays ignored. While they are held (HoldTerminations) one only waits. SIGTSTP,
// SIGTTIN and SIGTTOU restore the terminal the same way and stop the process; SIGCONT sets the
// running modes again and leaves the whole screen to be drawn anew by the program's own flow
// (SetRedraw below).
//
// On Windows the break keys are Ctrl+C and Ctrl+Break, ignored alike; the console's close,
// logoff and shutdown events take the place of the termination signals, and there are no stops.
#pragma once

void IgnoreBreakKeys();
void RestoreBreakKeys();

// Catches the termination signals, the stops and SIGCONT as above. Called once a terminal is
// used, before anything is drawn on it or its modes change: a run with no terminal has nothing
// to restore or draw, and the default actions of these signals then do all that is described
// above (an append and the text's replacement catch the termination signals themselves).
void CatchTerminalSignals();

// A reader of standard output that goes away (SIGPIPE) must not end a conversion half done: the
// screen text it would have read is lost, as on a full disk, and the conversion goes on.
void IgnoreClosedOutput();

// A file-size limit (ulimit -f) fails the write with EFBIG, like a full disk, instead of ending
// the process (SIGXFSZ) with the file half written and nothing reported.
void IgnoreFileSizeLimit();

// The terminal that a termination or a stop resets (ResetTerminal in platform/terminal.h): its
// own colours, the cursor shown. fd -1: none.
void SetTerminationReset(int fd);

// After a continue the terminal shows anything: the whole screen is drawn anew, in the program's
// own flow. draw is the console's procedure that brings the terminal up to date (nullptr:
// none); it asks TakeContinue whether the whole screen is to be drawn.
void SetRedraw(void (*draw)());
// Whether a continue has come since the last call.
bool TakeContinue();
// Called by the calls that wait (for a lock, a key, a FIFO's other end) when a signal interrupts
// them, before they wait again: draws the screen when a continue has come.
void RedrawAfterContinue();
