// Placeholder until the console lands.
#include "console/display.h"
#include "console/screens.h"
#include "console/text_console.h"
#include "failure/program_end.h"
#include "platform/terminal.h"

// The console sources define Console and these functions too, so a program can link this set or
// that one, not both.
TextConsole Console;
bool StandardOutputIsConsole() { return IsTerminal(1); }
bool StandardInputIsConsole() { return IsTerminal(0); }
void FlushConsole() {}
void ShowReport(std::string_view bytes) { WriteStandardOutput(bytes); }
void FinishConsole() {}
void ClearScreen() {}
void SetCursor(std::optional<int16_t>, std::optional<int16_t>, std::optional<int16_t>) {}
void SetColours(int16_t, int16_t) {}
void WriteText(std::string_view text) { WriteStandardOutput(text); }
// Position, colours and flags are dropped: the text goes straight to standard output, with no line
// end added.
void PrintAt(std::string_view text, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t,
             int16_t) {
  WriteText(text);
}
void ShowBanner() {}
// The names keep their case here, while the function of the same name in screens.cpp upper-cases
// them.
std::string ProgressLine(std::string_view source, std::string_view target) {
  return "Converting " + std::string(source) + "  \xC4\x10  " + std::string(target);
}
// The blinking flag is ignored, so a blinking and a steady call print the same bytes one after the
// other.
void ShowProgress(std::string_view source, std::string_view target, bool) {
  PrintAt(ProgressLine(source, target), 6, 4, 0, 7, 0, 0, 0);
}
void ShowCompletion() { PrintAt("Conversion complete!", 8, 1, 0, 7, 0, 0, 0); }
void ShowUsage() {
  PrintAt("Program parameters:", 7, 4, 0, 7, 0, 0, 0);
  PrintAt("Program ended unsuccessfully", 17, 4, 0, 7, 0, 0, 0);
}
void ShowNotFound(std::string_view name) {
  PrintAt(std::string(name) + " not found", 6, 4, 0, 7, 0, 0, 0);
  EndProgram();
}
