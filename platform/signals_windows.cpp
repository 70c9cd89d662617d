#include "platform/signals.h"

#include <windows.h>

#include "platform/file_primitives.h"
#include "platform/signals_windows.h"
#include "platform/terminal.h"

// Windows has no signals: the break keys and the console's close, logoff and shutdown arrive as
// console control events, on a thread of their own; there are no stops.

namespace {

volatile LONG terminal_fd = -1;
volatile LONG restoring = 0;  // the console is the program's: an end puts it back

// What an end puts back first (UndoOnTermination), and the hold that keeps an end waiting
// (HoldTerminations): taken again by the thread that holds it, so holds nest.
void (*volatile undo_on_termination)() = nullptr;
CRITICAL_SECTION hold;
[[maybe_unused]] const bool hold_ready = [] {
  InitializeCriticalSection(&hold);
  return true;
}();

}  // namespace

BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      return TRUE;  // ignored for the whole run
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // Held from here to the process's end, which the system brings once this returns: the
      // program's thread writes no more to the file put back.
      HoldTerminations();
      if (undo_on_termination != nullptr) undo_on_termination();
      if (restoring != 0) {
        if (terminal_fd >= 0) ResetTerminal(terminal_fd);
        RestoreStandardInput();
      }
      return FALSE;  // the process then ends as the system ends it
    default:
      return FALSE;
  }
}

void IgnoreBreakKeys() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

void RestoreBreakKeys() { SetConsoleCtrlHandler(OnConsoleEvent, FALSE); }

void CatchTerminalSignals() { restoring = 1; }

// The handler that ignores the break keys also answers the ends, from IgnoreBreakKeys on.
void UndoOnTermination(void (*undo)()) { undo_on_termination = undo; }

void HoldTerminations() { EnterCriticalSection(&hold); }

void ReleaseTerminations() { LeaveCriticalSection(&hold); }

// Nothing to do: a write to a pipe whose reader has gone fails (as on a full disk), and there is
// no file-size limit that ends the process.
void IgnoreClosedOutput() {}
void IgnoreFileSizeLimit() {}

void SetTerminationReset(int fd) { terminal_fd = fd; }

// There are no stops: nothing is ever owed.
void SetRedraw(void (*)()) {}

bool TakeContinue() { return false; }

void RedrawAfterContinue() {}
