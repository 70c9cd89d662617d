#include "platform/text_windows.h"

#include <windows.h>

#include <algorithm>

#include "platform/code_page.h"

std::wstring Utf16(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring out(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), length);
  return out;
}

std::string Utf8(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, out.data(), length, nullptr, nullptr);
  return out;
}

std::wstring GlyphText(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out += byte < 0x80 ? static_cast<wchar_t>(byte) : static_cast<wchar_t>(GlyphOf(byte));
  }
  return out;
}

std::wstring SystemName(std::wstring name) {
  if (name.starts_with(L"\\\\?\\")) return name;
  // The full path decides, whatever the name's form: a short relative name in a deep current
  // directory reaches the limit too. GetFullPathNameW is a text operation, with no limit of its
  // own; the prefix turns off Windows's own reading of the name ('/', "." and ".."), so the
  // prefixed name is the full path, read already.
  // The first call has room for most paths, so that the size is asked only for a longer one:
  // wine, asked the size of a drive-relative name ("Z:x"), writes that drive's current
  // directory past the end of a buffer too small for it, and corrupts the process's heap.
  std::wstring full(2 * MAX_PATH, L'\0');
  DWORD length = GetFullPathNameW(name.c_str(), 2 * MAX_PATH, full.data(), nullptr);
  if (length >= full.size()) {
    full.resize(length);
    length = GetFullPathNameW(name.c_str(), length, full.data(), nullptr);
    if (length >= full.size()) return name;
  }
  if (length == 0) return name;
  full.resize(length);
  if (full.size() < MAX_PATH || full.starts_with(L"\\\\.\\")) return name;  // short, or a device
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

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

void CommandTailOf(std::wstring_view command_line, std::string& text, std::string& typed) {
  const std::wstring_view tail = AfterProgramName(command_line);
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
}
