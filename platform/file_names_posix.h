// How a name is resolved on a file system that tells case apart (file_names.h's contract).
//
// The name is walked component by component (split at '/', from '/' for an absolute name and
// from the current directory otherwise); for each component the first of these that finds an
// entry wins:
//   1. the component as it stands (upper case), byte for byte;
//   2. the component as it was typed, byte for byte;
//   3. the first entry, in byte order, equal to it when A-Z and a-z are compared without regard
//      to case (only this step lists the directory).
// ".", ".." and empty components stay as they are. A name typed as it stands is found by step 1
// throughout, and one lookup of the whole name tells so.
//
// The twin rule: in a shared directory (sticky, and writable by its group or by all, such as
// /tmp) anyone may plant an entry under a spelling of another's name. An entry found under a
// spelling other than the one typed (step 1 where the capitals differ from what was typed, and
// step 3), file or directory, at any component, is used only when it belongs to the running
// user or to the directory's owner, and, for a file, only when it has one link; otherwise the
// name is planted (FoundName::planted). The name as typed (step 2) is what the user named and
// is never refused: it reaches what any program reaches under the kernel's own protections. A
// twin refused by step 1 gives way to the name as typed beside it; only where that is not there
// either does the refusal stand.
#pragma once

#include <cstdint>

#include "platform/directory_posix.h"

// Whether an entry twin (its own status, symbolic links not followed), found under a spelling
// other than the one typed in the directory of status directory, may be used by a run of user.
bool MayReachTwin(const EntryStatus& directory, const EntryStatus& twin, uint32_t user);

// What the twin rule judged of a name's last component where it let the name reach an entry
// under a spelling other than the one typed in a shared directory. The entry may change between
// the lookup and the open, so the open must reach that very file.
struct JudgedEntry {
  bool judged = false;
  bool link = false;  // a symbolic link: file is the status of the file it led to
  EntryStatus file;   // error set: a link that led to no file
};

// The judgement that LookUpName(name) made of the name's last component.
const JudgedEntry& JudgedLastEntry(FileName name);

// Whether a file opened by the name, of status opened, is the file that the lookup judged.
bool IsTheJudgedFile(const JudgedEntry& judged, const EntryStatus& opened);
