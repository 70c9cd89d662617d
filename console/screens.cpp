/*
 * Builds each screen from lines at fixed rows and columns, all of them drawn by PrintAt through
 * PrintScreenLine. The usage and not-found screens begin with the banner, which clears the
 * console, so they replace what was there. The progress and completion lines clear nothing and go
 * onto the current screen.
 */
#include "console/screens.h"

#include "console/text_console.h"
#include "failure/program_end.h"
#include "platform/letters.h"

namespace {

// Colours as SetColours takes them: 0-15, and 16 more for the same colour blinking.
constexpr int16_t kLightGrey = 7;
// 23, which SetColours turns into attribute 87h: 80h for blinking, 7 for the foreground.
constexpr int16_t kLightGreyBlinking = kLightGrey + 16;

// The banner's texts.
constexpr std::string_view kBanner[] = {
    "RECFLIP v1.3",
    "Copyright (C) the RECFLIP developers",
    "Released as freeware",
};

// Every line of every screen: never centred, black background, no blink flag, cursor hidden.
void PrintScreenLine(std::string_view text, int16_t row, int16_t col, int16_t fg = kLightGrey) {
  PrintAt(text, row, col, 0, fg, 0, 0, 0);
}

}  // namespace

void ShowBanner() {
  ClearScreen();
  int16_t row = 2;
  // The three texts land on rows 2, 3 and 4, above the rows the other screens write to.
  for (const std::string_view text : kBanner) PrintScreenLine(text, row++, 1);
}

std::string ProgressLine(std::string_view source, std::string_view target) {
  return "Converting " + UpperCased(source) + "  \xC4\x10  " + UpperCased(target);
}

void ShowProgress(std::string_view source, std::string_view target, bool blinking) {
  // Row and column don't depend on the blinking flag, so a second call with the same names covers
  // the same cells.
  PrintScreenLine(ProgressLine(source, target), 6, 4, blinking ? kLightGreyBlinking : kLightGrey);
}

void ShowCompletion() { PrintScreenLine("Conversion complete!", 8, 1); }

void ShowUsage() {
  ShowBanner();
  PrintScreenLine("Program parameters:", 7, 4);
  PrintScreenLine("RECFLIP.EXE -C:1 -D:DIR.LST -A:DIR.ASC", 9, 7);
  PrintScreenLine("-C:     1 - Convert Dir.Lst \xC4\x10 Ascii", 11, 10);
  PrintScreenLine("        2 - Convert Ascii \xC4\x10 Dir.Lst", 12, 10);
  PrintScreenLine("-D:     Name of DIR.LST file", 13, 10);
  PrintScreenLine("-A:     Name of Ascii file", 14, 10);
  PrintScreenLine("Program ended unsuccessfully", 17, 4);
}

void ShowNotFound(std::string_view name) {
  ShowBanner();
  PrintScreenLine(UpperCased(name) + " not found", 6, 4);
  // Must not return, because the header declares this function [[noreturn]].
  EndProgram(kExitNotFound);
}
