// The two ends of a run as the entry carries them out, once the run has raised the end it met
// (failure/program_end.h); app/run.h puts them together for the build's kind of ends. Neither
// clears the screen: the last screen stays visible.
//
// Every end with a status other than 0 also writes one line on standard error, for scripts and
// logs, unless standard error is the terminal that the screens are drawn on; the warnings of the
// run (words past the third, a text with no CR) go before it, by the same rule. A file is named
// there as typed, quoted where a shell would need it (failure/quoted_name.h).
#pragma once

#include <string>

#include "failure/program_end.h"

// The normal end with status: closes the open file (its buffered output written first), shows
// the cursor again, restores the break keys, and for status 1 or 2 writes "recflip: NAME: not
// found" or "recflip: " what is at fault "; try 'recflip --help'". A failure while closing is
// raised, to be reported as any other; the exit status is then 255.
void EndNormally(ExitStatus status);

// The end after a failure, in the two parts around the close of the open file (a failure while
// closing is reported in turn, with ReportFailure). BeginFatalEnd puts an unfinished append back
// first (the list as it was before the run), writes the report of failure where the cursor
// stands and answers the failure's line (failure/error_messages.h), taken before the close.
// FinishFatalEnd awaits a key when both standard streams are the console, then restores the
// console and the break keys and writes the line. Answers the exit status, 255.
std::string BeginFatalEnd(const FatalError& failure);
void ReportFailure(const FatalError& failure);
int FinishFatalEnd(const std::string& line);
