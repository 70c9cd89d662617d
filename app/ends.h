// The two ends of a run as the entry carries them out, once the run has thrown the end it met
// (failure/program_end.h). Neither clears the screen: the last screen stays visible.
#pragma once

#include "failure/program_end.h"

// The normal end: closes the open file (its buffered output written first), shows the cursor
// again where it stands and restores the break keys. A failure while doing so is raised, to be
// reported as any other; the exit status is then 255.
void EndNormally();

// The end after a failure: puts an unfinished append back first (the list as it was before the
// run), writes the report of failure where the cursor stands, closes the open
// file (a failure while closing is reported in turn), awaits a key when both standard streams
// are the console, then restores the console and the break keys. Answers the exit status, 255.
int EndFatally(const FatalError& failure);
