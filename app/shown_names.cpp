#include "app/shown_names.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "failure/quoted_name.h"
#include "platform/terminal.h"

namespace {

std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> parts;
  for (size_t at = 0;;) {
    const size_t slash = path.find('/', at);
    parts.push_back(path.substr(at, slash == std::string_view::npos ? slash : slash - at));
    if (slash == std::string_view::npos) return parts;
    at = slash + 1;
  }
}

}  // namespace

std::string FoundSpelling(std::string_view typed, const FoundName& found) {
  if (found.error != 0 || !found.directories_found) return std::string(typed);
  const std::vector<std::string_view> typed_parts = Components(typed);
  const std::vector<std::string_view> found_parts = Components(found.path);
  if (typed_parts.size() != found_parts.size()) return std::string(typed);
  std::string spelt;
  for (size_t i = 0; i < typed_parts.size(); ++i) {
    if (i > 0) spelt += '/';
    const bool matched = i + 1 < typed_parts.size() || found.last_found;
    spelt += matched && SameIgnoringCase(found_parts[i], typed_parts[i]) ? found_parts[i]
                                                                       : typed_parts[i];
  }
  return spelt;
}

std::string TypedFileName(std::string_view held, std::string_view typed) {
  if (held.empty()) return {};
  // A lookup is made once a run: one that the run has made is not made again, and one that a
  // failure came before only reads.
  return FoundSpelling(typed.empty() ? held : typed, LookUpName(FileName(held, typed)));
}

bool HoldsAQuote(std::string_view typed) { return typed.find('"') != std::string_view::npos; }

std::string Quoted(std::string_view name, bool always_quoted) {
  // The locale decides only for bytes beyond ASCII, and asking for it costs a run that ends with
  // an error a sixth of its instructions.
  const bool beyond_ascii =
      std::any_of(name.begin(), name.end(), [](char c) { return static_cast<uint8_t>(c) >= 0x80; });
  return QuotedName(name, beyond_ascii && LocaleIsUtf8(), always_quoted);
}
