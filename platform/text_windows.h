// Texts between the program and Windows: the program holds names as UTF-8 (as typed) or code
// page 437 (as they stand); Windows takes UTF-16.
#pragma once

#include <string>
#include <string_view>

std::wstring Utf16(std::string_view utf8);
std::string Utf8(std::wstring_view utf16);

// The glyphs of code page 437 bytes; bytes below 80h stand for themselves.
std::wstring GlyphText(std::string_view bytes);

// A name as Windows is given it: '/' and '\' both separate components; a name whose full path
// (GetFullPathNameW) reaches MAX_PATH, whatever its form (relative, drive-relative "Z:x",
// rooted "\x", absolute, UNC), is that full path with the \\?\ prefix (\\?\UNC\ for
// \\server\share), which lifts that limit.
std::wstring SystemName(std::wstring name);

// The command tail of command_line (what follows the program's name), as SystemCommandTail
// hands it over: text in code page 437 bytes, typed in UTF-8.
void CommandTailOf(std::wstring_view command_line, std::string& text, std::string& typed);
