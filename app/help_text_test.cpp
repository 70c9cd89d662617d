/*
 * Checks the help and version texts as a reader or script meets them: split at the requested line
 * end, each line short and free of control bytes. Lines does the splitting for the other checks.
 */
#include "app/help_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A last piece without its line end is marked "(unended) ", so a comparison with the expected line
// fails. A text that ends properly adds no empty line after it.
std::vector<std::string> Lines(const std::string& text, const std::string& end) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t next = text.find(end, at);
    if (next == std::string::npos) {
      lines.push_back("(unended) " + text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, next - at));
    at = next + end.size();
  }
  return lines;
}

// Fits an 80-column console and a pager, ends every line as asked, holds no control byte.
void ExpectPlainLines(const std::string& text, const std::string& end) {
  for (const std::string& line : Lines(text, end)) {
    EXPECT_LE(line.size(), 79u) << line;
    // The cast matters where char is signed: bytes from 80h up would be negative and fail as
    // control bytes.
    for (const char c : line) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << line;
  }
}

TEST(HelpTextTest, IsPlainLinesWithTheArrowAndTheManualAsGiven) {
  for (const std::string end : {"\n", "\r\n"}) {
    const std::string text = HelpText("->", "man recflip", end);
    ExpectPlainLines(text, end);
    const std::vector<std::string> lines = Lines(text, end);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Usage: recflip -C:MODE -D:LIST -A:TEXT");
    EXPECT_EQ(lines.back(), "The whole manual: man recflip");
  }
  // A three-byte arrow shows that the replacement may be longer than the "@" it stands in for.
  const std::string utf8 = HelpText("\xE2\x86\x92", "recflip.txt", "\n");
  EXPECT_NE(utf8.find("Dir.Lst \xE2\x86\x92 Ascii"), std::string::npos);
  EXPECT_NE(utf8.find("Ascii \xE2\x86\x92 Dir.Lst"), std::string::npos);
  EXPECT_EQ(utf8.find('@'), std::string::npos);
}

TEST(VersionTextTest, PutsTheVersionAfterTheLastBlankOfItsFirstLine) {
  const std::string text = VersionText("\r\n");
  ExpectPlainLines(text, "\r\n");
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "recflip 1.3");
  EXPECT_EQ(Lines(text, "\r\n").size(), 3u);
}

}  // namespace
