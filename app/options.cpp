/*
 * Holds the words shared by the whole program and reads tags, values and the mode digit from them.
 */
#include "app/options.h"

#include "platform/letters.h"

WordList ArgWords;
int16_t ArgCount = 0;

const std::string* OptionScan(std::string_view tag) {
  for (int slot = 0; slot < kArgCapacity; ++slot) {
    // The pointer leads into ArgWords itself, so a caller can work out the slot from it.
    if (UpperCased(ArgWords[slot]).find(tag) != std::string::npos) return &ArgWords[slot];
  }
  return nullptr;
}

int16_t ModeValue(std::string_view mode) {
  if (mode.size() == 1 && mode[0] >= '0' && mode[0] <= '9') return static_cast<int16_t>(mode[0] - '0');
  return 0;
}

std::string OptionValue(const std::string& word) { return word.size() > 3 ? word.substr(3) : ""; }
