// The case walk's own rules on a system whose file systems tell case apart (file_names.h).
#pragma once

#include <cstdint>

#include "platform/directory.h"

// Whether an entry twin (its own status, symbolic links not followed), found under a spelling
// other than the one typed in the directory of status directory, may be used by a run of user:
// the twin rule of file_names.h.
bool MayReachTwin(const EntryStatus& directory, const EntryStatus& twin, uint32_t user);
