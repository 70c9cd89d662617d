#include "app/options.h"

WordList ArgWords;
int16_t ArgCount = 0;
std::string ConversionMode;
std::string ListFile;
std::string AsciiFile;

const std::string* OptionScan(std::string_view tag) {
  for (int slot = 0; slot < kArgCapacity; ++slot) {
    std::string upper = ArgWords[slot];
    for (char& c : upper) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (upper.find(tag) != std::string::npos) return &ArgWords[slot];
  }
  return nullptr;
}

int16_t ModeValue(std::string_view mode) {
  if (mode.size() == 1 && mode[0] >= '0' && mode[0] <= '9') return static_cast<int16_t>(mode[0] - '0');
  return 0;
}

std::string OptionValue(const std::string& word) { return word.size() > 3 ? word.substr(3) : ""; }
