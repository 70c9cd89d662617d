#include "app/entry.h"

#include <string>
#include <utility>

#include "app/help_text.h"
#include "app/options.h"
#include "app/shown_names.h"
#include "console/display.h"
#include "console/screens.h"
#include "convert/ascii_to_list.h"
#include "convert/list_to_ascii.h"
#include "convert/program_values.h"
#include "failure/program_end.h"
#include "platform/conventions.h"
#include "platform/terminal.h"

namespace {

std::string BlankArgument;
std::string Fault;
std::string Dropped;

[[noreturn]] void UsageAndEnd(std::string fault) {
  Fault = std::move(fault);
  ShowUsage();
  EndProgram(kExitUsage);
}

// The words that ask for the help text, upper-cased as the command text is.
bool AsksForHelp(const std::string& word) {
  return word == "--HELP" || word == "-H" || word == "-?" || word == "/?";
}

bool AsksForVersion(const std::string& word) { return word == "--VERSION" || word == "-V"; }

// The slot of the first word that asks for the help or the version; -1 when none does.
int HelpOrVersionSlot() {
  for (int16_t slot = 0; slot < ArgCount; ++slot) {
    const std::string& word = ArgWords[static_cast<size_t>(slot)];
    if (AsksForHelp(word) || AsksForVersion(word)) return slot;
  }
  return -1;
}

// What is wrong with fewer than three words: a word that is no option, or too few of them.
std::string TooFewWords(const WordList& typed) {
  for (int16_t slot = 0; slot < ArgCount; ++slot) {
    if (!HoldsAnOptionTag(ArgWords[static_cast<size_t>(slot)])) {
      return Quoted(typed[static_cast<size_t>(slot)]) + ": no such option";
    }
  }
  return "fewer than three words";
}

// The value of the first word that holds tag, which must name a file; the word as typed too.
void TakeName(std::string_view tag, const WordList& typed, std::string& name,
              std::string& typed_name) {
  const std::string* word = OptionScan(tag);
  if (word == nullptr) UsageAndEnd("no word holds " + std::string(tag));
  name = OptionValue(*word);
  typed_name = OptionValue(typed[static_cast<size_t>(word - ArgWords.data())]);
  if (name.empty()) UsageAndEnd(std::string(tag) + " names no file");
}

}  // namespace

void SetArgumentCutAtABlank(std::string argument) { BlankArgument = std::move(argument); }

const std::string& UsageFault() { return Fault; }

const std::string& WordsDropped() { return Dropped; }

namespace {

// The options taken into the program-wide values, after the console has started; the mode, or
// the usage screen for options at fault.
int16_t TakeOptions(int alone) {
  // Each name also as typed: the value of the word in the same slot of the typed words.
  const WordList typed = TypedWords();
  // One line for it, however many other words there are.
  if (alone >= 0) {
    UsageAndEnd(Quoted(typed[static_cast<size_t>(alone)]) + ": it must be the only word");
  }
  // Before anything is opened: cut at its blank, the name would name another file.
  if (!BlankArgument.empty()) UsageAndEnd(Quoted(BlankArgument) + ": a name cannot hold a blank");
  Dropped = WordsPastTheThird();
  if (ArgCount < 3) UsageAndEnd(TooFewWords(typed));

  const std::string* mode_word = OptionScan("-C:");
  if (mode_word == nullptr) UsageAndEnd("no word holds -C:");
  Program.ConversionMode = mode_word->substr(3, 1);
  const int16_t mode = ModeValue(Program.ConversionMode);
  if (mode < 1 || mode > 2) {
    UsageAndEnd(Quoted(typed[static_cast<size_t>(mode_word - ArgWords.data())]) +
                ": the mode is 1 or 2");
  }
  TakeName("-D:", typed, Program.ListFile, Program.TypedListFile);
  TakeName("-A:", typed, Program.AsciiFile, Program.TypedAsciiFile);
  return mode;
}

}  // namespace

void ProgramEntry() {
  ArgWords = WordList{};
  SplitCommandLine(ArgWords, ArgCount);
  // The help and the version are the run's whole result, and touch no terminal.
  const int alone = HelpOrVersionSlot();
  if (alone == 0 && ArgCount == 1) {
    WriteStandardOutput(AsksForHelp(ArgWords[0])
                            ? HelpText(PlainArrow(), ManualPlace(), OwnLineEnd())
                            : VersionText(OwnLineEnd()),
                        OutputFailure::kAlwaysRaised);
    return;
  }
  StartConsole();
  // No value with a clean-up stands across the run, so that a failure's unwinding runs straight
  // to the entry: each clean-up on the way costs it as much as the report's own lines.
  RunConversion(TakeOptions(alone));
}

void RunConversion(int16_t mode) {
  ShowBanner();
  const std::string& source = mode == 1 ? Program.ListFile : Program.AsciiFile;
  const std::string& target = mode == 1 ? Program.AsciiFile : Program.ListFile;
  ShowProgress(source, target, true);
  FlushConsole();  // the blinking line stands on the terminal while the conversion runs
  if (mode == 1) {
    ListToAscii();
  } else {
    AsciiToList();
  }
  ShowProgress(source, target, false);
  ShowCompletion();
}
