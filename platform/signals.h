// The break keys and the termination signals.
//
// Ctrl+C and Ctrl+\ (SIGINT, SIGQUIT) are ignored for the whole run. SIGTERM and SIGHUP restore
// the terminal (the reset bytes written, the saved modes put back) and then end the process by
// that same signal, so the parent sees the real cause.
#pragma once

#include <string_view>

struct termios;

void IgnoreBreakKeys();
void RestoreBreakKeys();

// A reader of standard output that goes away (SIGPIPE) must not end a conversion half done: the
// screen text it would have read is lost, as on a full disk, and the conversion goes on.
void IgnoreClosedOutput();

// The bytes a termination signal writes to fd before the process ends (at most 63 bytes kept),
// e.g. "show the cursor, reset colours". fd -1: nothing is written.
void SetTerminationReset(int fd, std::string_view bytes);
// Terminal modes that a termination signal puts back on fd; nullptr: none (modes unchanged).
void SetTerminationModes(int fd, const struct termios* modes);
