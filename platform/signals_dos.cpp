#include "platform/signals.h"

#include "platform/dos/interrupts.h"

// DOS has no signals and no stops: only the break keys, which are ignored, and the critical
// errors of devices, which fail the call that met them instead of asking the user.
void IgnoreBreakKeys() { DosTakeInterrupts(); }
void RestoreBreakKeys() { DosRestoreInterrupts(); }

void CatchTerminalSignals() {}
void IgnoreClosedOutput() {}
void IgnoreFileSizeLimit() {}
void SetTerminationReset(int) {}
void SetRedraw(void (*)()) {}
bool TakeContinue() { return false; }
void RedrawAfterContinue() {}
