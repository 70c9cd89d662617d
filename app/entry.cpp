#include "app/entry.h"

#include "app/options.h"
#include "console/display.h"
#include "console/screens.h"
#include "convert/ascii_to_list.h"
#include "convert/list_to_ascii.h"
#include "convert/program_values.h"
#include "failure/program_end.h"
#include "platform/terminal.h"

namespace {

[[noreturn]] void UsageAndEnd() {
  ShowUsage();
  EndProgram(kExitUsage);
}

// The words that ask for the usage screen, upper-cased as the command text is.
bool AsksForHelp(const std::string& word) {
  return word == "--HELP" || word == "-H" || word == "-?" || word == "/?";
}

}  // namespace

void ProgramEntry() {
  ArgWords = WordList{};
  SplitCommandLine(ArgWords, ArgCount);
  if (ArgCount == 1 && AsksForHelp(ArgWords[0])) {
    ShowUsage();
    EndProgram();
  }
  if (ArgCount == 1 && ArgWords[0] == "--VERSION") {
    WriteStandardOutput(VersionText());  // plain lines, no screen
    EndProgram();
  }
  if (ArgCount < 3) UsageAndEnd();

  if (const std::string* word = OptionScan("-C:")) Program.ConversionMode = word->substr(3, 1);
  const int16_t mode = ModeValue(Program.ConversionMode);
  if (mode < 1 || mode > 2) UsageAndEnd();

  // Each name also as typed: the value of the word in the same slot of the typed words.
  const WordList typed = TypedWords();
  const auto as_typed = [&](const std::string* word) {
    return OptionValue(typed[static_cast<size_t>(word - ArgWords.data())]);
  };
  if (const std::string* word = OptionScan("-D:")) {
    Program.ListFile = OptionValue(*word);
    Program.TypedListFile = as_typed(word);
  }
  if (Program.ListFile.empty()) UsageAndEnd();

  if (const std::string* word = OptionScan("-A:")) {
    Program.AsciiFile = OptionValue(*word);
    Program.TypedAsciiFile = as_typed(word);
  }
  if (Program.AsciiFile.empty()) UsageAndEnd();

  RunConversion(mode);
  EndProgram();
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
