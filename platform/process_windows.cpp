#include "platform/process.h"

#include <windows.h>

#include "platform/text_windows.h"

// A missing or closed standard handle counts as redirected to nothing: writes to it are lost.
void OpenClosedStandardStreams() {}

bool SystemCommandTail(std::string& text, std::string& typed) {
  const wchar_t* line = GetCommandLineW();
  CommandTailOf(line != nullptr ? line : L"", text, typed);
  return true;
}
