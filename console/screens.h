// The program's screens: the banner, the run screen's lines, the usage and not-found screens.
#pragma once

#include <string>
#include <string_view>

void ShowBanner();
// "Converting " source "  ─►  " target at row 6, column 4, light grey: blinking, or steady.
void ShowProgress(std::string_view source, std::string_view target, bool blinking);
void ShowCompletion();
void ShowUsage();
// The banner and "NAME not found"; then the program ends with status 1.
[[noreturn]] void ShowNotFound(std::string_view name);

// The text of the progress line, with the names upper-cased.
std::string ProgressLine(std::string_view source, std::string_view target);
