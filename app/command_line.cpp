#include "app/command_line.h"

std::string CommandTail;

std::string JoinArguments(int argc, const char* const* argv) {
  std::string joined;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) joined += ' ';
    joined += argv[i];
  }
  return joined;
}

std::string CommandText() {
  std::string text = CommandTail.substr(0, CommandTail.find_first_of(std::string("\r\0", 2)));
  text.erase(0, text.find_first_not_of(' '));
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

void SplitCommandLine(WordList& words, int16_t& count) {
  const int16_t capacity = static_cast<int16_t>(words.size());
  count = 0;
  bool in_word = false;

  std::string line = CommandText();
  line.erase(0, line.find_first_not_of(' '));
  line.erase(line.find_last_not_of(' ') + 1);

  for (const char c : line) {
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
