#include "app/command_line.h"

#include <algorithm>

#include "convert/program_values.h"
#include "platform/letters.h"

std::string JoinArguments(int argc, const char* const* argv) {
  std::string joined;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) joined += ' ';
    joined += argv[i];
  }
  return joined;
}

namespace {

// The tail cut at the first CR or NUL, the blanks at its start dropped.
std::string_view CommandTextOf(std::string_view tail) {
  std::string_view text = tail.substr(0, tail.find_first_of(std::string_view("\r\0", 2)));
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  return text;
}

}  // namespace

void SetCommandText(std::string_view tail) { SetCommandText(tail, tail); }

void SetCommandText(std::string_view tail, std::string_view typed_tail) {
  Program.TypedCommandText = CommandTextOf(typed_tail);
  Program.CommandText = UpperCased(CommandTextOf(tail));
}

namespace {

// The words of text, as SplitCommandLine takes them from the command text.
void SplitWords(std::string_view text, WordList& words, int16_t& count) {
  const int16_t capacity = static_cast<int16_t>(words.size());
  count = 0;
  bool in_word = false;
  // The command text has no blanks at its start, and blanks at its end begin no word.
  for (const char c : text) {
    if (c == ' ' || c == '\t') {
      in_word = false;
      continue;
    }
    if (!in_word) {
      if (count == capacity) return;
      ++count;
      in_word = true;
    }
    words[count - 1] += c;
  }
}

}  // namespace

void SplitCommandLine(WordList& words, int16_t& count) {
  SplitWords(Program.CommandText, words, count);
}

WordList TypedWords() {
  WordList words;
  int16_t count = 0;
  SplitWords(Program.TypedCommandText, words, count);
  return words;
}
