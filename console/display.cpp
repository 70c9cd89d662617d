#include "console/display.h"

#include <string>
#include <utility>

#include "console/renderer.h"
#include "console/text_console.h"
#include "platform/signals.h"
#include "platform/terminal.h"

namespace {

// What a termination signal sends to the terminal: default colours, the cursor shown.
constexpr std::string_view kTerminalReset = "\x1b[0m\x1b[?25h";

struct Display {
  bool output_is_console = false;
  bool input_is_console = false;
  int terminal = -1;  // the terminal that mirrors the model, -1 none
  TerminalView view;
};
Display display;

// Redirected output's text, handed over in order before anything else reaches standard output.
// The bytes are taken out of the model first, so a failure is never written twice.
void WritePendingOutput(bool raise_device_error) {
  if (Console.pending_output.empty()) return;
  const std::string bytes = std::move(Console.pending_output);
  Console.pending_output.clear();
  WriteStandardOutput(bytes, raise_device_error);
}

void DrawChanges() {
  if (display.terminal < 0) return;
  const std::string bytes = RenderChanges(Console, display.view,
                                          QueryTerminalSize(display.terminal), &LocaleIsUtf8);
  if (!bytes.empty()) WriteToTerminal(display.terminal, bytes);
}

}  // namespace

void StartConsole() {
  display.output_is_console = IsTerminal(1);
  display.input_is_console = IsTerminal(0);
  display.terminal = display.output_is_console ? 1 : OpenControllingTerminal();
  if (display.terminal >= 0) SetTerminationReset(display.terminal, kTerminalReset);
  Console.output = display.output_is_console ? TextOutput::kCells : TextOutput::kStandardOutput;
}

bool StandardOutputIsConsole() { return display.output_is_console; }

bool StandardInputIsConsole() { return display.input_is_console; }

void FlushConsole() {
  WritePendingOutput(true);
  DrawChanges();
}

void ShowReport(std::string_view bytes) {
  // The report is written whatever standard output does: there is no one left to tell.
  if (Console.output == TextOutput::kStandardOutput) {
    WritePendingOutput(false);
    WriteStandardOutput(bytes, false);
  } else {
    TypeText(bytes);
  }
  DrawChanges();
}

void FinishConsole() {
  Console.cursor_visible = true;
  FlushConsole();
}
