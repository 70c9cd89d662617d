/*
 * Turns the program's arguments into the command text, and that text into words. SetCommandText
 * stores the text in Program twice, typed and upper-cased, and must run before SplitCommandLine,
 * TypedWords and WordsPastTheThird, which read it from there. ArgumentCutAtABlank works on the raw
 * arguments instead, because joining them loses where one ends and the next begins.
 */
#include "app/command_line.h"

#include <algorithm>

#include "convert/program_values.h"
#include "platform/letters.h"

namespace {

// The length is given because a plain literal would end at its NUL and leave only the CR to search
// for.
constexpr std::string_view kCommandTextEnd("\r\0", 2);

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool HoldsAnOptionTag(std::string_view word) {
  const std::string upper = UpperCased(word);
  for (const std::string_view tag : {"-C:", "-D:", "-A:"}) {
    if (upper.find(tag) != std::string::npos) return true;
  }
  return false;
}

std::string JoinArguments(int argc, const char* const* argv) {
  std::string joined;
  for (int i = 1; i < argc; ++i) {
    // The blank goes by the index, not by whether joined is empty, so an empty argument still adds
    // its blank: "a", "", "b" gives two blanks between a and b.
    if (i > 1) joined += ' ';
    joined += argv[i];
  }
  return joined;
}

namespace {

// The tail cut at the first CR or NUL, the blanks at its start dropped.
std::string_view CommandTextOf(std::string_view tail) {
  std::string_view text = tail.substr(0, tail.find_first_of(kCommandTextEnd));
  // Only blanks go; a tab stops the trimming and stays. For a text of blanks alone the search
  // gives npos, which min brings down to the size, since remove_prefix must not go past the end.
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
    if (IsBlank(c)) {
      in_word = false;
      continue;
    }
    if (!in_word) {
      if (count == capacity) return;
      ++count;
      in_word = true;
    }
    // Bytes are appended and no slot is cleared first, so the caller must pass empty words. The
    // index is valid because in_word is set only after count has reached at least 1.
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

std::string ArgumentCutAtABlank(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const std::string_view in_text = argument.substr(0, argument.find_first_of(kCommandTextEnd));
    // Starts afresh for each argument: its first word needs no tag, the later ones do. In "-A:my
    // file" the word "-A:my" passes and "file" has no tag, so the whole argument is returned.
    bool first = true;
    for (size_t at = 0; at < in_text.size();) {
      if (IsBlank(in_text[at])) {
        ++at;
        continue;
      }
      size_t end = at;
      while (end < in_text.size() && !IsBlank(in_text[end])) ++end;
      if (!first && !HoldsAnOptionTag(in_text.substr(at, end - at))) return std::string(argument);
      first = false;
      at = end;
    }
    if (in_text.size() < argument.size()) break;  // the command text ends in this argument
  }
  return {};
}

std::string WordsPastTheThird() {
  const std::string_view text = Program.TypedCommandText;
  size_t at = 0;
  // Four rounds for three slots: the first three each step over a word, the last only skips blanks
  // to reach the fourth. With "a b c  d e" it stops at d.
  for (int word = 0; word <= kArgCapacity; ++word) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (word == kArgCapacity || at == text.size()) break;
    while (at < text.size() && !IsBlank(text[at])) ++at;
  }
  size_t end = text.size();
  while (end > at && IsBlank(text[end - 1])) --end;
  return std::string(text.substr(at, end - at));
}
