// What the POSIX terminal source tells the signal handlers: the terminal modes that they put
// back or set again.
#pragma once

#include <termios.h>

// Terminal modes that a termination or a stop puts back on fd; nullptr: none (modes unchanged).
void SetTerminationModes(int fd, const struct termios* modes);
// Terminal modes that a continue sets again on fd; nullptr: none.
void SetResumeModes(int fd, const struct termios* modes);
