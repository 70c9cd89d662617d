#include "platform/process.h"

#include <windows.h>

#include <algorithm>
#include <string_view>

#include "platform/code_page.h"
#include "platform/text_windows.h"

namespace {

// The command line after the program's name, by the system's rule: a quoted name ends at its
// closing quote, any other at the first blank or tab.
std::wstring_view AfterProgramName(std::wstring_view line) {
  size_t end = 0;
  if (line.starts_with(L'"')) {
    end = line.find(L'"', 1);
    end = end == std::wstring_view::npos ? line.size() : end + 1;
  } else {
    end = std::min(line.find_first_of(L" \t"), line.size());
  }
  return line.substr(end);
}

}  // namespace

// A missing or closed standard handle counts as redirected to nothing: writes to it are lost.
void OpenClosedStandardStreams() {}

bool SystemCommandTail(std::string& text, std::string& typed) {
  const wchar_t* line = GetCommandLineW();
  const std::wstring_view tail = AfterProgramName(line != nullptr ? line : L"");
  text.clear();
  for (size_t i = 0; i < tail.size(); ++i) {
    char32_t c = tail[i];
    // A character beyond the basic plane is a pair of UTF-16 units, and one character.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < tail.size() && tail[i + 1] >= 0xDC00 &&
        tail[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (tail[++i] - 0xDC00);
    }
    const int byte = ByteOfCharacter(c);
    text += byte < 0 ? '?' : static_cast<char>(byte);
  }
  typed = Utf8(tail);
  return true;
}
