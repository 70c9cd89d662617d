// The run from the entry to its end, put together for the build's kind of ends
// (failure/program_end.h): run_thrown.cpp catches the ends that the run throws; run_direct.cpp,
// for a build without exceptions, has each end carried out where it is raised.
#pragma once

// Runs run, which ends with EndProgram or RaiseError, and carries out its end: the normal end,
// or the fatal end of a failure anywhere, the normal end's clean-up included. Answers the exit
// status (run_direct.cpp ends the process instead).
int RunToTheEnd(void (*run)());
