#include "console/screens.h"

#include "console/text_console.h"
#include "failure/program_end.h"
#include "platform/letters.h"

namespace {

constexpr int16_t kSteady = 7;     // light grey on black
constexpr int16_t kBlinking = 23;  // the same with the blink bit

// Every line of every screen: never centred, black background, no blink flag, cursor hidden.
void Line(std::string_view text, int16_t row, int16_t col, int16_t fg = kSteady) {
  PrintAt(text, row, col, 0, fg, 0, 0, 0);
}

}  // namespace

void ShowBanner() {
  ClearScreen();
  Line("RECFLIP v1.3", 2, 1);
  Line("Copyright (C) the RECFLIP developers", 3, 1);
  Line("Released as freeware", 4, 1);
}

std::string ProgressLine(std::string_view source, std::string_view target) {
  return "Converting " + UpperCased(source) + "  \xC4\x10  " + UpperCased(target);
}

void ShowProgress(std::string_view source, std::string_view target, bool blinking) {
  Line(ProgressLine(source, target), 6, 4, blinking ? kBlinking : kSteady);
}

void ShowCompletion() { Line("Conversion complete!", 8, 1); }

void ShowUsage() {
  ShowBanner();
  Line("Program parameters:", 7, 4);
  Line("RECFLIP.EXE -C:1 -D:DIR.LST -A:DIR.ASC", 9, 7);
  Line("-C:     1 - Convert Dir.Lst \xC4\x10 Ascii", 11, 10);
  Line("        2 - Convert Ascii \xC4\x10 Dir.Lst", 12, 10);
  Line("-D:     Name of DIR.LST file", 13, 10);
  Line("-A:     Name of Ascii file", 14, 10);
  Line("Program ended unsuccessfully", 17, 4);
}

void ShowNotFound(std::string_view name) {
  ShowBanner();
  Line(UpperCased(name) + " not found", 6, 4);
  EndProgram();
}
