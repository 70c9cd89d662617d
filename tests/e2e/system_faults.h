// Faults of the system that one run of recflip meets and the tests do not: a directory that is
// read-only for that run alone.
#pragma once

#include <functional>
#include <string>

// Whether a child may have a private mount namespace in which a directory is bind-mounted
// read-only over itself (root, or the capability to mount, and no sandbox refusing it).
bool ReadOnlyMountsWork();

// A RunOptions::prepare that makes directory a read-only file system for the child only.
std::function<bool()> MountReadOnly(const std::string& directory);
