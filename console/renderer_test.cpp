// What the terminal is sent for a change of the model.
#include "console/renderer.h"

#include <gtest/gtest.h>

#include <regex>

#include "console/text_console.h"

namespace {

constexpr TerminalSize kFullSize{25, 80};
bool Utf8() { return true; }
bool Ascii() { return false; }
bool NeverAsked() {
  ADD_FAILURE() << "the locale was asked although no glyph was drawn";
  return true;
}

class RendererTest : public testing::Test {
 protected:
  // A terminal that already shows a cleared console.
  void SetUp() override {
    Console = TextConsole{};
    ClearScreen();
    RenderChanges(Console, view, kFullSize, &NeverAsked);
  }
  std::string Render(bool (*utf8)() = &Utf8, TerminalSize size = kFullSize) {
    return RenderChanges(Console, view, size, utf8);
  }
  TerminalView view;
};

TEST(RendererStartTest, TheFirstFrameHidesTheCursorAndErases) {
  Console = TextConsole{};
  ClearScreen();
  TerminalView view;
  EXPECT_EQ(RenderChanges(Console, view, kFullSize, &NeverAsked), "\x1b[?25l\x1b[0m\x1b[2J\x1b[1H");
  EXPECT_EQ(RenderChanges(Console, view, kFullSize, &NeverAsked), "");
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
  TerminalView ascii_view = view;
  EXPECT_EQ(RenderChanges(Console, ascii_view, kFullSize, &Ascii), "\x1b[2H><-??  z");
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
    TerminalView fresh = view;
    const std::string sent = RenderChanges(Console, fresh, kFullSize, utf8);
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
  TerminalView unknown = UnknownView(Console);
  EXPECT_EQ(RenderChanges(Console, unknown, kFullSize, &Utf8),
            "\x1b[?25l\x1b[0m\x1b[2J\x1b[3;5H\x1b[0;5mHi\x1b[0m");
}

TEST(DumbTerminalTextTest, EveryByteOfATextAsItsGlyphOrStandIn) {
  const std::string text = "A\x1b[2J\x07\t\r\n\x0b\x0c\x7f\x01\xc4\x10";
  EXPECT_EQ(DumbTerminalText(text, true),
            "A\xE2\x86\x90[2J\x07\t\r\n\r\n\r\n\xE2\x8C\x82\xE2\x98\xBA\xE2\x94\x80\xE2\x96\xBA");
  EXPECT_EQ(DumbTerminalText(text, false), "A?[2J\x07\t\r\n\r\n\r\n?" "?->");
}
