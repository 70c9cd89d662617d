// Placeholder until the file layer lands.
#include "platform/files.h"

#include "failure/error_messages.h"
#include "failure/program_end.h"

// Opening raises kDeviceIoError whatever the name or access; no state is kept, and writes and
// closes do nothing.
void OpenFile(const std::string&, FileAccess) { RaiseError(kDeviceIoError); }
int64_t OpenFileSize() { return 0; }
size_t ReadAt(int64_t, std::span<char>) { return 0; }
// 0 means the end, so a loop reading until then stops at once.
size_t ReadNext(std::span<char>) { return 0; }
void WriteBuffered(std::string_view) {}
void WriteAt(int64_t, std::string_view) {}
void CloseFile() {}
void CloseAllFiles() {}
