// The command line as at most three words.
//
// The command text is the program's arguments joined by single blanks, cut at the first CR or
// NUL, with the blanks at its start dropped and a-z made capitals; nothing else changes. A word
// is a maximal run of bytes that are neither blank nor tab: there is no quoting.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kArgCapacity = 3;

// ArgWords: word slots 1 to 3 (index 0 to 2), each empty until a word is stored in it.
using WordList = std::array<std::string, kArgCapacity>;

// The command tail: the arguments from argv[1] onwards joined with single blanks.
std::string JoinArguments(int argc, const char* const* argv);

// Sets Program.TypedCommandText from the command tail (cut at CR or NUL, the blanks at its start
// dropped) and Program.CommandText, the same upper-cased. Called once, by the entry.
void SetCommandText(std::string_view tail);
// The same where the system hands over the tail both as the program's bytes (tail) and as typed
// (typed_tail): each is cut and trimmed alike, and only tail is upper-cased.
void SetCommandText(std::string_view tail, std::string_view typed_tail);

// Fills the empty slots of words with the words of Program.CommandText, in order; count receives
// how many were stored. The scan ends at the first byte of a word for which no slot is left.
void SplitCommandLine(WordList& words, int16_t& count);

// The words of Program.TypedCommandText, slot for slot as SplitCommandLine takes those of
// Program.CommandText: each word's bytes as typed. Both texts have their blanks and tabs where
// the other has them, so each holds the same words in the same slots.
WordList TypedWords();

// Whether word holds one of the option tags -C:, -D: and -A:, in any case.
bool HoldsAnOptionTag(std::string_view word);

// The first argument (argv[1] onwards, as far as the command text reaches) that the command text
// splits into words of which one after the first holds none of the tags -C:, -D: and -A: in any
// case: a name that the shell was given with a blank, which the command text would cut there.
// Empty when there is none. Three options in one argument ("-C:1 -D:A -A:B") are no such
// argument.
std::string ArgumentCutAtABlank(int argc, const char* const* argv);

// The typed command text from its fourth word on, without the blanks and tabs at its end: the
// words that no slot takes. Empty when there are three words or fewer.
std::string WordsPastTheThird();
