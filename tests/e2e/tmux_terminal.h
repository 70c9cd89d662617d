// The built recflip in a real terminal: a private tmux server with one 80 x 25 pane, for tests
// that read back what the user sees (text, attributes, cursor) and press keys.
//
// The pane is 80 x 25 unless a test asks for another size. The program runs under a small shell
// wrapper that waits until the pane has its size, runs it
// with the redirections asked for, and then puts its exit status in the pane title and keeps the
// pane alive: a dead pane's exit status and cursor cannot be trusted.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

struct TerminalRun {
  std::vector<std::string> args = {};
  std::string directory = ".";
  std::string input = "";   // a file for standard input; empty: the terminal
  std::string output = "";  // a file for standard output; empty: the terminal; "-": closed
  std::string before = "";  // printed on the terminal before the program starts
  std::string after = "";   // printed where the program leaves the cursor, as a shell's prompt
  std::string lang = "C.UTF-8";
  std::vector<std::string> environment = {};  // more "NAME=value" entries for the program
  bool gated = false;  // the program starts only at Start(), so keys can be typed ahead
  // The program runs as a job of a shell with job control, so that a stop stops it (in a group
  // of its own, which is not orphaned) and Resume() brings it back with fg.
  bool job_control = false;
  int rows = 25;
  int columns = 80;
};

struct TerminalCursor {
  int row;     // from 1, like the console's
  int column;  // from 1
  bool visible;
  bool operator==(const TerminalCursor&) const = default;
};

class TmuxTerminal {
 public:
  explicit TmuxTerminal(const TerminalRun& run);
  ~TmuxTerminal();  // kills the server and removes its socket
  TmuxTerminal(const TmuxTerminal&) = delete;
  TmuxTerminal& operator=(const TmuxTerminal&) = delete;

  // The program's exit status, once it has exited; nullopt when it has not within patience.
  std::optional<int> AwaitExit(std::chrono::milliseconds patience = std::chrono::seconds(10));
  // The rows of the pane, trailing blanks trimmed; with SGR sequences when attributes is set.
  std::vector<std::string> Capture(bool attributes = false);
  // Polls the screen (bounded) until a row holds text; false when it never did.
  bool AwaitText(const std::string& text);
  TerminalCursor Cursor();
  // Polls (bounded) until the program has put the terminal in non-canonical mode.
  bool AwaitKeyPrompt();
  // The pane terminal's modes, as stty -a gives them, and its path.
  std::string TerminalModes();
  std::string PaneTty();
  void SendKeys(const std::vector<std::string>& keys);
  void Start();
  // Appends every title the pane is given from now on to file, one a line (a title set and
  // replaced at once is recorded all the same).
  void RecordTitles(const std::string& file);
  // With job_control: polls (bounded) until the program has stopped; then brings it back to the
  // foreground, as fg does (SIGCONT).
  bool AwaitStopped();
  void Resume();
  // The process id of the running program (the wrapper's child), waited for (bounded); -1 when
  // there is none.
  int ProgramId();

 private:
  std::string Tmux(const std::vector<std::string>& args);
  std::string server_;
  std::string socket_;
};

// A whole screen of 25 rows from its first rows: blank rows to 25.
std::vector<std::string> ScreenOf(std::vector<std::string> rows);
