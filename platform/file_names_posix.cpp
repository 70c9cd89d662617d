#include "platform/file_names.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <utility>

#include "platform/file_names_posix.h"
#include "platform/letters.h"

namespace {

// What a lookup of one name found.
struct Known {
  FoundName found;
  JudgedEntry judged;  // of its last component
};

// What this run has learnt: the entries of each directory listed, and each name looked up.
std::map<DirectoryId, PackedNames> Listings;
std::map<std::pair<std::string, std::string>, Known> Names;

Listing ListingAt(int directory, const std::string& path) {
  DirectoryId id;
  const int unknown = IdentifyDirectory(directory, path, id);
  if (unknown != 0) return {unknown, nullptr};
  auto known = Listings.find(id);
  if (known == Listings.end()) {
    PackedNames names;
    const int unread = ReadDirectory(directory, path, names);
    if (unread != 0) return {unread, nullptr};
    known = Listings.emplace(id, std::move(names)).first;
  }
  return {0, &known->second};
}

// The entry that a component is found as (none: it matches nothing), or the errno of a failure.
struct Entry {
  int error = 0;
  std::optional<std::string> name = {};
  bool planted = false;  // see FoundName::planted
  JudgedEntry judged = {};
};

Entry Failed(int err) { return {.error = err}; }
Entry Found(const std::string& name) { return {.name = name}; }

// Steps 1 and 2: one spelling, byte for byte.
Entry LookUpSpelling(int directory, const std::string& spelling) {
  const int err = StatEntry(directory, spelling, false).error;
  if (err == 0) return Found(spelling);
  if (err == ENOENT || err == ENOTDIR) return {};
  return Failed(err);
}

// Step 3: the first entry in byte order that equals the component without regard to case.
Entry LookUpIgnoringCase(int directory, const std::string& component) {
  const Listing listing = ListingAt(directory, "");
  if (listing.error != 0) return Failed(listing.error);
  std::optional<std::string_view> match;
  ForEachName(*listing.names, [&](std::string_view name) {
    if (SameIgnoringCase(name, component) && (!match || name < *match)) match = name;
  });
  if (!match) return {};
  return Found(std::string(*match));
}

// An entry found under a spelling that the user did not type, marked when the twin rule does not
// let the name reach it.
Entry CheckedTwin(int directory, Entry entry) {
  const EntryStatus holder = StatEntry(directory, "", true);
  if (holder.error != 0) return Failed(holder.error);
  if (!holder.shared) return entry;
  const EntryStatus twin = StatEntry(directory, *entry.name, false);
  if (twin.error != 0) return Failed(twin.error);
  entry.planted = !MayReachTwin(holder, twin, RunningUser());
  entry.judged = {.judged = true,
                  .link = twin.link,
                  .file = twin.link ? StatEntry(directory, *entry.name, true) : twin};
  return entry;
}

Entry CheckedIfTwin(int directory, Entry entry, const std::string& typed) {
  if (entry.error != 0 || !entry.name || *entry.name == typed) return entry;
  return CheckedTwin(directory, std::move(entry));
}

// The three steps in turn, until one finds an entry or fails. A twin that step 1 finds and the
// rule refuses gives way to the name as typed; without that, the refusal stands (step 3 would
// find the same entry first: capitals come first in byte order).
Entry LookUpComponent(int directory, const std::string& upper, const std::string& typed) {
  Entry entry = CheckedIfTwin(directory, LookUpSpelling(directory, upper), typed);
  if (entry.error == 0 && (!entry.name || entry.planted) && typed != upper) {
    Entry as_typed = LookUpSpelling(directory, typed);
    if (as_typed.error != 0 || as_typed.name) return as_typed;
  }
  if (entry.error != 0 || entry.name) return entry;
  return CheckedIfTwin(directory, LookUpIgnoringCase(directory, upper), typed);
}

// ".", ".." and empty components are not looked up: they stay as they are.
bool StaysAsItIs(const std::string& component) {
  return component.empty() || component == "." || component == "..";
}

Known Failure(int err) {
  Known known;
  known.found.error = err;
  return known;
}

Known Planted() {
  Known known;
  known.found.planted = true;
  return known;
}

// The walk: each component looked up in the directory of the one before, held open.
// name.typed has the size of name.name.
Known Walk(FileName name) {
  Known known;
  FoundName& found = known.found;
  DirectoryHandle directory;
  size_t start = 0;
  if (name.name.starts_with('/')) {
    const int err = OpenDirectoryAt(kCurrentDirectory, "/", directory);
    if (err != 0) return Failure(err);
    found.path += '/';
    start = 1;
  }
  for (;;) {
    const size_t end = std::min(name.name.find('/', start), name.name.size());
    const std::string upper(name.name.substr(start, end - start));
    const std::string typed(name.typed.substr(start, end - start));
    const Entry entry =
        StaysAsItIs(upper) ? Found(upper) : LookUpComponent(directory.fd, upper, typed);
    if (entry.error != 0) return Failure(entry.error);
    if (entry.planted) return Planted();
    if (end == name.name.size()) {
      found.directories_found = true;
      found.last = found.path.size();
      found.last_found = entry.name.has_value();
      found.path += entry.name ? *entry.name : NewFileComponent(typed);
      known.judged = entry.judged;
      return known;
    }
    if (!entry.name) return Known{};  // a directory of the name matches nothing
    found.path += *entry.name;
    found.path += '/';
    if (*entry.name != "" && *entry.name != ".") {
      const int err = OpenDirectoryAt(directory.fd, *entry.name, directory);
      if (err != 0) return Failure(err);
    }
    start = end + 1;
  }
}

// A name typed as it stands, whose every component is there so, is found by the first step
// throughout, and one lookup of the whole name tells so: a name of deep directories then costs
// one call, not two a directory. A name typed otherwise is walked, for the twin rule.
Known LookUp(FileName name) {
  const int err =
      name.name.find('/') == std::string_view::npos || name.typed != name.name
          ? ENOENT
          : StatEntry(kCurrentDirectory, std::string(name.name), false).error;
  if (err == ENOENT || err == ENOTDIR) return Walk(name);
  if (err != 0) return Failure(err);
  Known known;
  FoundName& found = known.found;
  found.directories_found = true;
  found.path = name.name;
  found.last = found.path.rfind('/') + 1;
  found.last_found = true;
  return known;
}

const Known& Learnt(FileName name) {
  if (name.typed.size() != name.name.size()) name.typed = name.name;
  std::pair<std::string, std::string> key{name.name, name.typed};
  auto known = Names.find(key);
  if (known == Names.end()) known = Names.emplace(std::move(key), LookUp(name)).first;
  return known->second;
}

}  // namespace

const FoundName& LookUpName(FileName name) { return Learnt(name).found; }

const JudgedEntry& JudgedLastEntry(FileName name) { return Learnt(name).judged; }

bool IsTheJudgedFile(const JudgedEntry& judged, const EntryStatus& opened) {
  // A link that led to no file at the lookup: the open made the file it leads to, as any
  // program's would through the link of the user or of the directory's owner.
  if (!judged.judged || judged.file.error != 0) return true;
  const EntryStatus& file = judged.file;
  return opened.device == file.device && opened.inode == file.inode &&
         opened.owner == file.owner && opened.links == file.links;
}

Listing ListingOf(const std::string& directory) { return ListingAt(kCurrentDirectory, directory); }

PathKind KindOf(const std::string& path) {
  const EntryStatus entry = StatEntry(kCurrentDirectory, path, true);
  return {entry.error, entry.directory};
}

void ForgetNames() {
  Listings.clear();
  Names.clear();
}

bool MayReachTwin(const EntryStatus& directory, const EntryStatus& twin, uint32_t user) {
  if (!directory.shared) return true;
  const bool owners = twin.owner == user || twin.owner == directory.owner;
  return owners && (twin.directory || twin.links == 1);
}

size_t NameCharacterLength(std::string_view, size_t) { return 1; }

bool SameNameCharacter(std::string_view a, std::string_view b) { return SameIgnoringCase(a, b); }
