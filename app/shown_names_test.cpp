#include "app/shown_names.h"

#include <gtest/gtest.h>

namespace {

FoundName Found(std::string path, bool last_found) {
  FoundName found;
  found.directories_found = true;
  found.path = std::move(path);
  found.last = found.path.rfind('/') + 1;
  found.last_found = last_found;
  return found;
}

TEST(FoundSpellingTest, TakesTheFileSystemsSpellingOfEachComponentFound) {
  EXPECT_EQ(FoundSpelling("empty.asc", Found("empty.asc", true)), "empty.asc");
  EXPECT_EQ(FoundSpelling("Data/sample.asc", Found("data/SAMPLE.ASC", true)),
            "data/SAMPLE.ASC");
  // A new file's last component stands in the path upper-cased: the line shows it as typed.
  EXPECT_EQ(FoundSpelling("/tmp/new.asc", Found("/tmp/NEW.ASC", false)), "/tmp/new.asc");
  EXPECT_EQ(FoundSpelling("./a//b", Found("./A//B", true)), "./A//B");
}

TEST(FoundSpellingTest, KeepsTheTypedNameWhereTheLookupCannotTell) {
  FoundName failed;
  failed.error = 13;
  EXPECT_EQ(FoundSpelling("/nonexist/X.asc", failed), "/nonexist/X.asc");
  FoundName no_directory;  // a directory of the name matched nothing
  EXPECT_EQ(FoundSpelling("/nonexist/X.asc", no_directory), "/nonexist/X.asc");
  // A path of another form than the typed name's is not the name's spelling.
  EXPECT_EQ(FoundSpelling("a/b", Found("C:\\W\\A\\B", true)), "a/b");
  EXPECT_EQ(FoundSpelling("a/b", Found("a/other", true)), "a/b");
}

}  // namespace
