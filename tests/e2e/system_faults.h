// Faults of the system that one run of recflip meets and the tests do not: a directory that is
// read-only for that run alone, or for every process a while, a lock that another program
// holds, and a small disk that fills up.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Whether strace may trace here, to hold or fail one chosen call of the program.
bool StraceWorks();

// strace and its options, as RunOptions::under wants them.
std::vector<std::string> Strace(const std::vector<std::string>& options);

// The recflip that the process pid (strace) started, not a helper that strace starts first to
// try what the system offers; polled for at most 10 s, 0 if none came.
pid_t ProgramStartedBy(pid_t pid);

// A whole-file lock of the test's own (F_RDLCK or F_WRLCK), as another program would hold it:
// the descriptor that holds it, -1 on failure.
int HoldLocked(const std::string& path, short type);

// Whether a child may have a private mount namespace in which a directory is bind-mounted
// read-only over itself (root, or the capability to mount, and no sandbox refusing it).
bool ReadOnlyMountsWork();

// A RunOptions::prepare that makes directory a read-only file system for the child only.
std::function<bool()> MountReadOnly(const std::string& directory);

// directory bind-mounted read-only over itself in the test's own mount namespace, so that every
// process meets it, wine's server too (which a child's private namespace would not reach);
// undone when the value goes. mounted is false when mounting is refused.
struct SharedReadOnlyMount {
  explicit SharedReadOnlyMount(const std::string& directory);
  ~SharedReadOnlyMount();
  SharedReadOnlyMount(const SharedReadOnlyMount&) = delete;
  SharedReadOnlyMount& operator=(const SharedReadOnlyMount&) = delete;
  std::string path;
  bool mounted = false;
};

// A tmpfs of `bytes` mounted on a fresh scratch directory in the test's own mount namespace, so
// that every process meets it (wine's server too, which opens the files of a Windows program);
// unmounted when the value goes. path is empty when mounting is refused (no root, a sandbox).
struct SmallDisk {
  explicit SmallDisk(size_t bytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  std::string path;
};

// A RunOptions::prepare that makes the child's standard input a pipe fed bytes a few at a time
// by a process of its own; with RunOptions::input "/dev/stdin" the program reads that pipe.
std::function<bool()> FeedStandardInput(const std::string& bytes);
