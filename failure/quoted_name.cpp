#include "failure/quoted_name.h"

#include <cstdint>

namespace {

// The length of the printable UTF-8 character at text[at], 0 when the bytes there are no such
// character (a stray or missing continuation byte, an overlong form, a surrogate, a code point
// past 10FFFFh, a C1 control).
size_t PrintableUtf8Length(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(at);
  size_t length = 0;
  uint32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0u) != 0x80u) return 0;
    code = code << 6 | (byte(at + i) & 0x3Fu);
  }
  const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  if (code <= 0x9F) return 0;  // C1 controls act on some terminals
  return length;
}

bool NeedsQuotes(char c) { return c == ' ' || c == '\'' || c == '"' || c == '\\'; }

void AppendEscaped(std::string& out, uint8_t byte) {
  switch (byte) {
    case '\a': out += "\\a"; return;
    case '\b': out += "\\b"; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\v': out += "\\v"; return;
    case '\f': out += "\\f"; return;
    case '\r': out += "\\r"; return;
    case '\'': out += "\\'"; return;
    case '\\': out += "\\\\"; return;
    default: break;
  }
  if (byte >= 0x20 && byte < 0x7F) {
    out += static_cast<char>(byte);
    return;
  }
  out += '\\';
  out += static_cast<char>('0' + (byte >> 6));
  out += static_cast<char>('0' + ((byte >> 3) & 7));
  out += static_cast<char>('0' + (byte & 7));
}

}  // namespace

std::string QuotedName(std::string_view name, bool utf8_locale, bool always_quoted) {
  // First what the name needs: quotes for a blank, a quote or a backslash; C escapes for a
  // byte that is no printable character.
  bool escapes = false;
  bool quotes = always_quoted || name.empty();
  for (size_t i = 0; i < name.size();) {
    const auto byte = static_cast<uint8_t>(name[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      quotes = quotes || NeedsQuotes(name[i]);
      ++i;
      continue;
    }
    const size_t length = byte >= 0x80 && utf8_locale ? PrintableUtf8Length(name, i) : 0;
    if (length == 0) {
      escapes = true;
      break;
    }
    i += length;
  }
  if (escapes) {
    std::string out = "$'";
    for (size_t i = 0; i < name.size();) {
      const auto byte = static_cast<uint8_t>(name[i]);
      const size_t length = byte >= 0x80 && utf8_locale ? PrintableUtf8Length(name, i) : 0;
      if (length > 0) {
        out += name.substr(i, length);
        i += length;
      } else {
        AppendEscaped(out, byte);
        ++i;
      }
    }
    return out + '\'';
  }
  if (!quotes) return std::string(name);
  // A single quote alone reads best in double quotes, where nothing else of the name is special.
  if (name.find('\'') != std::string_view::npos &&
      name.find_first_of("\"\\$`") == std::string_view::npos) {
    return '"' + std::string(name) + '"';
  }
  std::string out = "'";
  for (const char c : name) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + '\'';
}
