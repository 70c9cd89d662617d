// What the terminal is sent for a change of the model: the changes as cells, and as the bytes of
// a terminal that speaks ECMA-48.
#include "console/renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <vector>

#include "console/renderer_test_frames.h"
#include "console/screens.h"
#include "console/text_console.h"
#include "platform/cp437.h"
#include "platform/ecma48.h"

namespace {

constexpr TerminalSize kFullSize{25, 80};
bool Utf8() { return true; }
bool Ascii() { return false; }
bool NeverAsked() {
  ADD_FAILURE() << "the locale was asked although no glyph was drawn";
  return true;
}

// A terminal as the renderer and the ECMA-48 encoding know it.
struct Terminal {
  TerminalView view;
  Ecma48Terminal ecma48;
  std::string Render(bool (*utf8)() = &Utf8, TerminalSize size = kFullSize) {
    return Ecma48Changes(RenderChanges(Console, view, size), ecma48, utf8);
  }
};

class RendererTest : public testing::Test {
 protected:
  // A terminal that already shows a cleared console.
  void SetUp() override {
    Console = TextConsole{};
    ClearScreen();
    terminal.Render(&NeverAsked);
  }
  std::string Render(bool (*utf8)() = &Utf8, TerminalSize size = kFullSize) {
    return terminal.Render(utf8, size);
  }
  Terminal terminal;
};

TEST(RendererStartTest, TheFirstFrameHidesTheCursorAndErases) {
  Console = TextConsole{};
  ClearScreen();
  Terminal terminal;
  EXPECT_EQ(terminal.Render(&NeverAsked), "\x1b[?25l\x1b[0m\x1b[2J\x1b[1H");
  EXPECT_EQ(terminal.Render(&NeverAsked), "");
}

TEST_F(RendererTest, DrawsASmallChangeAtItsPlace) {
  PrintAt("Hi", 3, 5, 0, 7, 0, 0, 0);
  EXPECT_EQ(Render(), "\x1b[3;5HHi");
  EXPECT_EQ(Render(), "");
}

TEST_F(RendererTest, BlinkingTextEndsInTheDefaultColours) {
  PrintAt("Converting A  \xC4\x10  B", 6, 4, 0, 23, 0, 0, 0);
  EXPECT_EQ(Render(), "\x1b[6;4H\x1b[0;5mConverting A  \xE2\x94\x80\xE2\x96\xBA  B\x1b[0m");
  PrintAt("Converting A  \xC4\x10  B", 6, 4, 0, 7, 0, 0, 0);
  PrintAt("Conversion complete!", 8, 1, 0, 7, 0, 0, 0);
  EXPECT_EQ(Render(), "\x1b[6;4HConverting A  \xE2\x94\x80\xE2\x96\xBA  B\x1b[8HConversion complete!");
}

TEST_F(RendererTest, ShowsTheCursorWhereTheModelHasIt) {
  PrintAt(std::string(80, 'x'), 2, 1, 0, 7, 0, 0, 1);
  // Column 81 is shown in column 80; the cursor is placed before it is shown.
  EXPECT_EQ(Render(), "\x1b[2H" + std::string(80, 'x') + "\x1b[2;80H\x1b[?25h");
}

TEST_F(RendererTest, RedrawsAShortGapInsteadOfPositioning) {
  PrintAt("a", 4, 1, 0, 7, 0, 0, 0);
  PrintAt("b", 4, 5, 0, 7, 0, 0, 0);
  PrintAt("c", 4, 20, 0, 7, 0, 0, 0);
  EXPECT_EQ(Render(), "\x1b[4Ha   b\x1b[4;20Hc");
}

TEST_F(RendererTest, PositionsAnewAfterTheLastColumn) {
  PrintAt("a", 4, 80, 0, 7, 0, 0, 0);
  PrintAt("b", 5, 1, 0, 7, 0, 0, 0);
  EXPECT_EQ(Render(), "\x1b[4;80Ha\x1b[5Hb");
}

TEST_F(RendererTest, SoundsTheBell) {
  PrintAt("\a\a", 4, 1, 0, 7, 0, 0, 0);
  EXPECT_EQ(Render(&NeverAsked), "\a\a\x1b[4H");
}

TEST_F(RendererTest, AClearAfterTextErasesOnce) {
  PrintAt("some text", 4, 1, 0, 7, 0, 0, 0);
  Render();
  ClearScreen();
  ClearScreen();
  PrintAt("new", 2, 1, 0, 7, 0, 0, 0);
  EXPECT_EQ(Render(), "\x1b[2J\x1b[2Hnew");
}

TEST_F(RendererTest, GlyphsAsUtf8OrAsAsciiStandIns) {
  PrintAt("\x10\x11\xC4\x01\x7F\xFF z", 2, 1, 0, 7, 0, 0, 0);
  Terminal ascii = terminal;
  EXPECT_EQ(ascii.Render(&Ascii), "\x1b[2H><-??  z");
  EXPECT_EQ(Render(), "\x1b[2H\xE2\x96\xBA\xE2\x97\x84\xE2\x94\x80\xE2\x98\xBA\xE2\x8C\x82  z");
}

// Every byte that a name can hold: what reaches the terminal besides the renderer's own
// sequences is printable, in either character set.
TEST_F(RendererTest, NoByteOfATextReachesTheTerminalRaw) {
  std::string every_byte;
  for (int byte = 0; byte < 256; ++byte) {
    if (byte != 0x07 && (byte < 0x09 || byte > 0x0D) && (byte < 0x1C || byte > 0x1F)) {
      every_byte += static_cast<char>(byte);
    }
  }
  PrintAt(every_byte, 2, 1, 0, 7, 0, 0, 0);
  for (bool (*utf8)() : {&Utf8, &Ascii}) {
    Terminal fresh = terminal;
    const std::string sent = fresh.Render(utf8);
    const std::string text = std::regex_replace(sent, std::regex("\x1b\\[[0-9;]*[Hm]"), "");
    for (const char c : text) {
      const auto byte = static_cast<uint8_t>(c);
      EXPECT_TRUE(byte >= 0x20 && byte != 0x7F && (utf8 == &Utf8 || byte < 0x80))
          << "raw byte " << int{byte};
    }
  }
}

TEST_F(RendererTest, CellsOutsideASmallerTerminalAreNotDrawn) {
  PrintAt("0123456789", 3, 35, 0, 7, 0, 0, 0);
  PrintAt("below", 22, 1, 0, 7, 0, 0, 1);
  EXPECT_EQ(Render(&Utf8, {20, 40}), "\x1b[3;35H012345\x1b[20;6H\x1b[?25h");
  // Once the terminal is large enough, the rest follows.
  EXPECT_EQ(Render(&Utf8, kFullSize), "\x1b[3;41H6789\x1b[22Hbelow");
}

TEST(SgrTest, AttributesAsSgrParameters) {
  const std::pair<uint8_t, const char*> cases[] = {
      {0x07, "0"},        {0x87, "0;5"},      {0x70, "0;30;47"}, {0x0F, "0;97;40"},
      {0x1F, "0;97;44"},  {0x01, "0;34;40"},  {0x4E, "0;93;41"}, {0x06, "0;33;40"},
      {0x17, "0;37;44"},  {0xF0, "0;30;47;5"}};
  for (const auto& [attribute, parameters] : cases) {
    EXPECT_EQ(SgrParameters(attribute), parameters) << int{attribute};
  }
}

TEST_F(RendererTest, ColoursOtherThan07hUseThePalette) {
  PrintAt("a", 2, 1, 0, 15, 1, 0, 0);
  PrintAt("b", 2, 2, 0, 7, 0, 0, 0);
  EXPECT_EQ(Render(), "\x1b[2H\x1b[0;97;44ma\x1b[0mb");
}

}  // namespace

TEST_F(RendererTest, AnUnknownViewDrawsTheWholeScreenAnew) {
  PrintAt("Hi", 3, 5, 0, 23, 0, 0, 0);
  WriteText("\a");
  Render();  // the terminal is up to date; then a stop lets the shell write over it
  terminal.view = UnknownView(Console);
  EXPECT_EQ(Render(),
            "\x1b[?25l\x1b[0m\x1b[2J\x1b[3;5H\x1b[0;5mHi\x1b[0m");
}

TEST(DumbTerminalTextTest, EveryByteOfATextAsItsGlyphOrStandIn) {
  const std::string text = "A\x1b[2J\x07\t\r\n\x0b\x0c\x7f\x01\xc4\x10";
  EXPECT_EQ(DumbTerminalText(text, true),
            "A\xE2\x86\x90[2J\x07\t\r\n\r\n\r\n\xE2\x8C\x82\xE2\x98\xBA\xE2\x94\x80\xE2\x96\xBA");
  EXPECT_EQ(DumbTerminalText(text, false), "A?[2J\x07\t\r\n\r\n\r\n?" "?->");
}

namespace {

// The changes as every system is given them: the runs are exactly the changed cells inside the
// terminal, a row at a time; the cursor stands inside it.
TEST(RenderedChangesTest, RunsOfTheChangedCellsInsideTheTerminal) {
  Console = TextConsole{};
  ClearScreen();
  TerminalView view;
  RenderChanges(Console, view, kFullSize);
  PrintAt("ab", 2, 1, 0, 7, 0, 0, 0);
  PrintAt("c", 2, 4, 0, 15, 1, 0, 0);
  PrintAt(std::string(50, 'x'), 3, 1, 0, 7, 0, 0, 0);
  PrintAt("not drawn", 21, 1, 0, 7, 0, 0, 1);
  WriteText("\a\a");

  const ScreenChanges small = RenderChanges(Console, view, {20, 40});
  EXPECT_EQ(small.screen, &Console.cells);
  EXPECT_EQ(small.bells, 2u);
  EXPECT_FALSE(small.erase);
  EXPECT_FALSE(small.hide_cursor);
  EXPECT_TRUE(small.show_cursor);
  std::vector<std::tuple<int, int, int>> runs;
  for (const CellRun& run : small.runs) runs.emplace_back(run.row, run.column, run.length);
  EXPECT_EQ(runs, (std::vector<std::tuple<int, int, int>>{{2, 1, 2}, {2, 4, 1}, {3, 1, 40}}));
  EXPECT_EQ(std::pair(small.cursor_row, small.cursor_column), std::pair(20, 10));

  // The rest once the terminal is large enough; nothing is drawn twice, not even a blank that the
  // terminal shows already.
  const ScreenChanges full = RenderChanges(Console, view, kFullSize);
  runs.clear();
  for (const CellRun& run : full.runs) runs.emplace_back(run.row, run.column, run.length);
  EXPECT_EQ(runs, (std::vector<std::tuple<int, int, int>>{{3, 41, 10}, {21, 1, 3}, {21, 5, 5}}));
  EXPECT_EQ(full.bells, 0u);
  EXPECT_FALSE(full.show_cursor);
  EXPECT_TRUE(RenderChanges(Console, view, kFullSize).runs.empty());
}

// A run of the program's screens and the console's operations, frame by frame: frame(size, utf8)
// brings the terminal up to date, anew() makes the terminal's state unknown (a continue).
template <typename Frame, typename Anew>
void PlayScreens(Frame frame, Anew anew) {
  constexpr TerminalSize full{25, 80};
  Console = TextConsole{};
  ClearScreen();
  frame(full, true);
  ShowUsage();
  frame(full, true);
  ShowBanner();
  ShowProgress("work.lst", "work.asc", true);
  frame(full, true);
  ShowProgress("work.lst", "work.asc", false);
  ShowCompletion();
  frame(full, true);
  // Text at the cursor after blanks, colours, a wrap past column 80, bells.
  SetCursor(10, 1, 1);
  frame(full, true);
  WriteText("   abc");
  frame(full, true);
  SetColours(15, 1);
  WriteText("x");
  SetColours(20, 4);
  WriteText("yz");
  SetColours(7, 0);
  WriteText("  q");
  SetColours(0, 7);
  WriteText("r");
  frame(full, true);
  // Gaps of four and five unchanged cells.
  PrintAt("a", 15, 1, 0, 7, 0, 0, 0);
  PrintAt("b", 15, 6, 0, 7, 0, 0, 0);
  PrintAt("c", 15, 12, 0, 7, 0, 0, 0);
  frame(full, true);
  PrintAt(std::string(85, 'w'), 20, 1, 0, 14, 0, 0, 0);
  WriteText("\a\a");
  frame(full, true);
  // The text area scrolls.
  SetCursor(24, 1, 1);
  for (const char* line : {"one\n", "two\n", "three\n"}) WriteText(line);
  frame(full, true);
  // A smaller terminal, then the full one again.
  PrintAt("0123456789", 3, 35, 0, 7, 0, 0, 0);
  PrintAt("below", 22, 1, 0, 9, 0, 0, 1);
  frame({20, 40}, true);
  frame(full, true);
  // Long names: the progress line scrolls the screen.
  ShowBanner();
  ShowProgress(std::string(300, 'n'), std::string(300, 'm'), true);
  frame(full, true);
  ShowProgress(std::string(300, 'n'), std::string(300, 'm'), false);
  frame(full, true);
  // Without UTF-8, then after a continue.
  ShowUsage();
  frame(full, false);
  anew();
  frame(full, false);
  anew();
  frame(full, true);
  // Every byte a name can hold, in both character sets.
  std::string every_byte;
  for (int byte = 0; byte < 256; ++byte) {
    if (byte != 0x07 && (byte < 0x09 || byte > 0x0D) && (byte < 0x1C || byte > 0x1F)) {
      every_byte += static_cast<char>(byte);
    }
  }
  ShowBanner();
  PrintAt(every_byte, 10, 1, 0, 7, 0, 0, 0);
  frame(full, true);
  ShowBanner();
  PrintAt(every_byte, 10, 1, 0, 7, 0, 0, 0);
  frame(full, false);
  // The fatal report and its prompt, typed at the cursor, then the last column's cursor.
  ShowBanner();
  ShowProgress("a.lst", "b.asc", true);
  frame(full, true);
  SetCursor(9, 1, std::nullopt);
  TypeText("\r\nError 53 in module RECFLIP at 0001:0002\r\nFile not found\r\n");
  SetCursor(std::nullopt, std::nullopt, 1);
  TypeText("Press any key to continue");
  frame(full, true);
  SetCursor(std::nullopt, std::nullopt, 0);
  frame(full, true);
  PrintAt(std::string(80, 'z'), 25, 1, 0, 7, 0, 0, 1);
  frame(full, true);
  frame(full, true);
  PrintAt("end", 24, 78, 0, 7, 0, 0, 1);
  frame(full, true);
}

TEST(RecordedBytesTest, TheScreensReachAnEcma48TerminalAsAlways) {
  Terminal terminal;
  size_t frame = 0;
  PlayScreens(
      [&](TerminalSize size, bool utf8) {
        ASSERT_LT(frame, std::size(kPlayedScreenFrames));
        EXPECT_EQ(terminal.Render(utf8 ? &Utf8 : &Ascii, size), kPlayedScreenFrames[frame])
            << "frame " << frame;
        ++frame;
      },
      [&] { terminal.view = UnknownView(Console); });
  EXPECT_EQ(frame, std::size(kPlayedScreenFrames));
}

// A terminal of 25 x 80 cells that carries out what the ECMA-48 encoding sends (CUP, SGR, ED,
// DECTCEM, BEL and one ASCII glyph a cell); a glyph that would make it wrap fails the test.
struct Ecma48Screen {
  std::array<std::array<std::string, kScreenColumns>, kScreenRows> cells;  // SGR and glyph
  std::string sgr = "?";
  int row = 0, column = 0;  // 0: unknown
  bool wrap_pending = false;

  void Play(std::string_view bytes, TerminalSize size) {
    for (size_t at = 0; at < bytes.size();) {
      if (bytes[at] == '\x1b') {
        const size_t end = bytes.find_first_of("HmJhl", at);
        const std::string parameters(bytes.substr(at + 2, end - at - 2));
        switch (bytes[end]) {
          case 'H':
            row = std::stoi(parameters);
            column = parameters.find(';') == std::string::npos
                         ? 1
                         : std::stoi(parameters.substr(parameters.find(';') + 1));
            wrap_pending = false;
            break;
          case 'm':
            sgr = parameters;
            break;
          case 'J':
            for (auto& cells_of_row : cells) cells_of_row.fill(sgr + " ");
            break;
        }
        at = end + 1;
      } else if (bytes[at] == '\a') {
        ++at;
      } else {
        ASSERT_FALSE(wrap_pending) << "the terminal would wrap";
        ASSERT_GT(row, 0) << "a glyph at an unknown place";
        cells[row - 1][column - 1] = sgr + bytes[at++];
        if (column < size.columns) {
          ++column;
        } else {
          wrap_pending = true;
        }
      }
    }
  }
};

// Any sequence of the console's operations, on a terminal that changes size now and then and is
// written over after a stop: after every frame the cells inside the terminal are the model's,
// both as the runs lay them over the cells shown before and as the ECMA-48 bytes draw them, and
// the cursor stands where the model's does.
TEST(RenderedChangesTest, ATerminalThatCarriesThemOutShowsTheModel) {
  std::mt19937 random(25);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  Console = TextConsole{};
  ClearScreen();
  Terminal terminal;
  Ecma48Screen ecma48;
  ScreenCells laid{};
  for (int frame = 0; frame < 400; ++frame) {
    for (int operation = pick(1, 4); operation > 0; --operation) {
      std::string text(static_cast<size_t>(pick(0, 90)), ' ');
      for (char& c : text) c = static_cast<char>(pick(0, 5) == 0 ? pick(0, 255) : pick('a', 'e'));
      const auto row = static_cast<int16_t>(pick(1, 25));
      const auto column = static_cast<int16_t>(pick(1, 80));
      const auto foreground = static_cast<int16_t>(pick(0, 31));
      const auto background = static_cast<int16_t>(pick(0, 15));
      switch (pick(0, 5)) {
        case 0:
          ClearScreen();
          break;
        case 1:
          SetColours(foreground, background);
          break;
        case 2:
          SetCursor(row, column, static_cast<int16_t>(pick(0, 1)));
          break;
        case 3:
          TypeText(text);
          break;
        case 4:
          PrintAt(text, row, column, 0, foreground % 16, background, 0, 1);
          break;
        default:
          WriteText(text);
      }
    }
    if (pick(0, 30) == 0) {  // a stop: the shell writes over the screen
      for (auto& cells_of_row : ecma48.cells) cells_of_row.fill("?x");
      ecma48.sgr = "?";
      ecma48.row = 0;
      terminal.view = UnknownView(Console);
    }
    const TerminalSize size =
        pick(0, 5) == 0 ? TerminalSize{pick(1, 30), pick(1, 90)} : kFullSize;
    const ScreenChanges changes = RenderChanges(Console, terminal.view, size);
    if (changes.erase) {
      for (auto& cells_of_row : laid) cells_of_row.fill(ScreenCell{});
    }
    for (const CellRun& run : changes.runs) {
      std::copy_n(&Console.cells[run.row - 1][run.column - 1], run.length,
                  &laid[run.row - 1][run.column - 1]);
    }
    ecma48.Play(Ecma48Changes(changes, terminal.ecma48, &Ascii), size);
    if (testing::Test::HasFatalFailure()) return;

    const int rows = std::min(size.rows, kScreenRows);
    const int columns = std::min(size.columns, kScreenColumns);
    for (int row = 1; row <= rows; ++row) {
      for (int column = 1; column <= columns; ++column) {
        const ScreenCell& cell = Console.cells[row - 1][column - 1];
        ASSERT_EQ(laid[row - 1][column - 1], cell)
            << "frame " << frame << ", " << row << ";" << column;
        ASSERT_EQ(ecma48.cells[row - 1][column - 1],
                  SgrParameters(cell.attribute) + AsciiStandIn(cell.character))
            << "frame " << frame << ", " << row << ";" << column;
      }
    }
    const std::pair cursor(std::min<int>(Console.cursor_row, rows),
                           std::min<int>(Console.cursor_column, columns));
    ASSERT_EQ(std::pair(changes.cursor_row, changes.cursor_column), cursor) << "frame " << frame;
    ASSERT_FALSE(ecma48.wrap_pending) << "frame " << frame;
    ASSERT_EQ(std::pair(ecma48.row, ecma48.column), cursor) << "frame " << frame;
  }
}

}  // namespace
