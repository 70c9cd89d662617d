// The command-line splitter and the option scan over any command tail.
//
// Input: the raw command tail, any bytes. Checked:
// - the words are the first three blank/tab-separated runs of the command text (cut at CR or
//   NUL, a-z made capitals), so joined they give that text without its blanks and tabs, or a
//   prefix of it when words were dropped; no word holds a blank or tab, none is empty;
// - OptionScan's word holds the tag and no earlier slot does; with no word, no slot holds it;
//   the same slot is found when the words are in lower case;
// - a mode text reads as 0 to 9, and as more than 0 only for one digit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/options.h"
#include "convert/program_values.h"
#include "fuzz/fuzz_check.h"

namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

std::string ChangeCase(std::string text, char from, char to) {
  for (char& c : text) {
    if (c >= from && c <= from + 25) c = static_cast<char>(c - from + to);
  }
  return text;
}

// The command text by its definition, independently of SetCommandText.
std::string ExpectedText(const std::string& tail) {
  std::string text = tail.substr(0, tail.find_first_of(std::string("\r\0", 2)));
  text.erase(0, text.find_first_not_of(' '));
  return ChangeCase(text, 'a', 'A');
}

std::vector<std::string> Runs(const std::string& text) {
  std::vector<std::string> runs;
  bool in_run = false;
  for (const char c : text) {
    if (IsSeparator(c)) {
      in_run = false;
    } else {
      if (!in_run) runs.emplace_back();
      in_run = true;
      runs.back() += c;
    }
  }
  return runs;
}

bool HoldsTag(const std::string& word, std::string_view tag) {
  return ChangeCase(word, 'a', 'A').find(tag) != std::string::npos;
}

// The slot (0 to 2) OptionScan answered, or kArgCapacity for none.
int ScannedSlot(std::string_view tag) {
  const std::string* word = OptionScan(tag);
  for (int slot = 0; slot < kArgCapacity; ++slot) {
    if (word == &ArgWords[slot]) return slot;
  }
  Require(word == nullptr, "OptionScan answers a slot of ArgWords or nothing");
  return kArgCapacity;
}

void CheckSplit(const std::string& tail) {
  SetCommandText(tail);
  WordList words;
  int16_t count = -1;
  SplitCommandLine(words, count);

  const std::string text = ExpectedText(tail);
  Require(Program.CommandText == text, "command text: cut at CR/NUL, leading blanks off, a-z capitals");
  const std::vector<std::string> runs = Runs(text);
  Require(count >= 0 && count <= kArgCapacity, "count is 0 to 3");
  Require(count == static_cast<int>(std::min<size_t>(runs.size(), kArgCapacity)),
          "count is the number of words, at most 3");

  std::string joined;
  for (int slot = 0; slot < kArgCapacity; ++slot) {
    const std::string& word = words[slot];
    Require(slot < count ? word == runs[slot] : word.empty(),
            "slot holds the word of its number, or nothing");
    Require(word.find_first_of(" \t") == std::string::npos, "no word holds a blank or tab");
    joined += word;
  }
  std::string squeezed;
  for (const char c : text) {
    if (!IsSeparator(c)) squeezed += c;
  }
  Require(runs.size() <= kArgCapacity ? joined == squeezed : squeezed.starts_with(joined),
          "words joined give the text without blanks and tabs");
  ArgWords = words;
  ArgCount = count;
}

void CheckScan() {
  const WordList upper = ArgWords;
  for (const std::string_view tag : {"-C:", "-D:", "-A:"}) {
    ArgWords = upper;
    const int slot = ScannedSlot(tag);
    for (int earlier = 0; earlier < slot; ++earlier) {
      Require(!HoldsTag(ArgWords[earlier], tag), "no slot before OptionScan's word holds the tag");
    }
    if (slot < kArgCapacity) {
      const std::string& word = ArgWords[slot];
      Require(HoldsTag(word, tag), "OptionScan's word holds the tag");
      const std::string value = OptionValue(word);
      Require(word.size() <= 3 ? value.empty() : word.substr(3) == value,
              "the value is the word from its 4th character");
      const int16_t mode = ModeValue(value.substr(0, 1));
      Require(mode >= 0 && mode <= 9, "a mode reads as 0 to 9");
      Require(mode == 0 || value[0] == '0' + mode, "a mode above 0 is its digit");
    }
    for (std::string& word : ArgWords) word = ChangeCase(word, 'A', 'a');
    Require(ScannedSlot(tag) == slot, "the scan ignores the case of the words");
  }
  ArgWords = upper;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string tail(reinterpret_cast<const char*>(data), size);
  CheckSplit(tail);
  CheckScan();
  const int16_t mode = ModeValue(tail);
  Require(mode >= 0 && mode <= 9 && (mode == 0 || tail == std::string(1, '0' + mode)),
          "any text reads as a mode of 0 to 9, above 0 only for one digit");
  return 0;
}
