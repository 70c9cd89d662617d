#include "console/display.h"

#include <string>
#include <utility>

#include "console/renderer.h"
#include "console/text_console.h"
#include "platform/conventions.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/signals.h"
#include "platform/terminal.h"

namespace {

struct Display {
  bool output_is_console = false;
  bool input_is_console = false;
  bool dumb_output = false;  // standard output a terminal that cannot be positioned
  int terminal = -1;  // the terminal that mirrors the model, -1 none
  TerminalView view;
  bool finished = false;  // the last screen has been given its line end
};
Display display;

// The stream's bytes, shown as glyphs where standard output is a dumb terminal. Once the run's
// result is in place, a failure loses the text only, as a full disk does.
void WriteStream(std::string_view bytes, bool raise_device_error) {
  const OutputFailure failure = raise_device_error && !ResultInPlace() ? OutputFailure::kRaised
                                                                       : OutputFailure::kLost;
  if (display.dumb_output) {
    WriteStandardOutput(DumbTerminalText(bytes, LocaleIsUtf8()), failure);
  } else {
    WriteStandardOutput(bytes, failure);
  }
}

// Redirected output's text, handed over in order before anything else reaches standard output.
// The bytes are taken out of the model first, so a failure is never written twice.
void WritePendingOutput(bool raise_device_error) {
  if (Console.pending_output.empty()) return;
  const std::string bytes = std::move(Console.pending_output);
  Console.pending_output.clear();
  WriteStream(bytes, raise_device_error);
}

// The changes; after a continue from a stop, when the terminal shows anything, the whole screen,
// again as long as continues come during the write.
void DrawChanges() {
  if (display.terminal < 0) return;
  bool whole = TakeContinue();
  do {
    if (whole) display.view = UnknownView(Console);
    const TerminalSize size = QueryTerminalSize(display.terminal);
    DrawScreenChanges(display.terminal, RenderChanges(Console, display.view, size));
    whole = TakeContinue();
  } while (whole);
}

}  // namespace

void StartConsole() {
  display.output_is_console = IsTerminal(1);
  // Turned off, the console is neither drawn on nor asked for a key: a terminal that standard
  // output is takes the redirected stream as a dumb one does.
  const bool off = ConsoleTurnedOff();
  display.input_is_console = IsTerminal(0) && !off;
  // A dumb terminal takes the redirected stream and no escape sequence, on either descriptor.
  const bool dumb = off || TerminalIsDumb();
  display.dumb_output = display.output_is_console && dumb;
  if (!dumb) display.terminal = display.output_is_console ? 1 : OpenControllingTerminal();
  if (display.terminal >= 0 || display.output_is_console || display.input_is_console) {
    CatchTerminalSignals();
  }
  if (display.terminal >= 0) {
    SetTerminationReset(display.terminal);
    SetRedraw(DrawChanges);
  }
  Console.output = display.output_is_console && !dumb ? TextOutput::kCells
                                                      : TextOutput::kStandardOutput;
  // Keys typed while the screen is drawn on the terminal that is standard input stay off it.
  const int drawn_on = display.terminal >= 0 ? display.terminal : display.dumb_output ? 1 : -1;
  if (display.input_is_console && drawn_on >= 0 && SameTerminal(0, drawn_on)) {
    QuietStandardInput();
  }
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
    WriteStream(bytes, false);
  } else {
    TypeText(bytes);
  }
  DrawChanges();
}

void WriteErrorLine(std::string_view line) {
  if (display.output_is_console && SameTerminal(2, 1)) return;
  // The line ends as the system's own texts end theirs.
  const std::string_view text = line.substr(0, line.size() - 1);
  if (!IsTerminal(2)) {
    WriteStandardError(std::string(text) + std::string(OwnLineEnd()));
    return;
  }
  // A name's bytes never act on a terminal: every byte but the line's end shows as its glyph.
  const bool utf8 = LocaleIsUtf8();
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte >= 0x20 && byte <= 0x7E) {
      shown += c;
    } else if (utf8) {
      AppendUtf8Glyph(shown, byte);
    } else {
      shown += AsciiStandIn(byte);
    }
  }
  shown += OwnLineEnd();
  WriteStandardError(shown);
}

void FinishConsole() {
  Console.cursor_visible = true;
  FlushConsole();
  if (!display.finished) {
    display.finished = true;
    // After text on the cursor's row the cursor goes to the start of the row below, so that
    // the shell's prompt starts a line of its own; a terminal scrolls by one on its last row.
    if (Console.output == TextOutput::kCells && display.terminal >= 0 &&
        Console.cursor_column > 1) {
      StartNewLine(display.terminal);
    } else if (display.dumb_output && Console.output_column > 1) {
      WriteStream("\r\n", false);
    }
  }
  RestoreStandardInput();
}
