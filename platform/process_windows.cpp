/*
 * Gives the process usable standard handles and hands over its command tail in both spellings.
 */
#include "platform/process.h"

#include <windows.h>

#include "platform/text_windows.h"

// A missing or closed standard handle counts as redirected to nothing: it is given NUL.
void OpenClosedStandardStreams() {
  for (const DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    const HANDLE handle = GetStdHandle(which);
    // GetFileType may answer FILE_TYPE_UNKNOWN for a valid handle too; only the last error tells
    // the cases apart, so an older error must be cleared first.
    SetLastError(NO_ERROR);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE &&
        (GetFileType(handle) != FILE_TYPE_UNKNOWN || GetLastError() == NO_ERROR)) {
      continue;
    }
    const HANDLE nothing =
        CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    // If NUL cannot be opened, the standard handle stays as it was.
    if (nothing != INVALID_HANDLE_VALUE) SetStdHandle(which, nothing);
  }
}

bool SystemCommandTail(std::string& text, std::string& typed) {
  const wchar_t* line = GetCommandLineW();
  CommandTailOf(line != nullptr ? line : L"", text, typed);
  return true;
}
