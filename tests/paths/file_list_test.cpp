// SPDX-License-Identifier: MIT
// File lists on a real directory: the masks, the patterns, and appending to a list.
#include <lindqar/paths.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/containers.h"
#include "tests/support/fixtures.h"
#include "tests/support/path_traits.h"
#include "tests/support/separators.h"
#include "tests/support/tree.h"

namespace {

using lindqar::test::TempDir;

// Asks qevGetFileList for the entries of temporary directories and compares the names with literal
// lists. Checks of the form that returns a list go mostly through ListOf, which sorts the names,
// so expected lists must be written in byte order, as in ".", "..", "a.txt". The form that fills a
// caller's list is called directly, because there the entry already present has to keep its place.
// Listing builds its tree anew for each test, so a test may add entries without affecting another.
std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> ListOf(const std::string& pattern, unsigned long mask) {
  // The returned list belongs to the caller, and the unique_ptr frees it on both ways out.
  const std::unique_ptr<CStringList> list(lindqar::qevGetFileList(pattern.c_str(), mask));
  // A fatal assertion cannot be used in a function that returns a value. The recorded failure
  // keeps a null list from passing where an empty one is expected.
  if (list == nullptr) {
    ADD_FAILURE() << "null list";
    return {};
  }
  return Sorted(lindqar::test::Items(*list));
}

// Two files, a read-only file and a subdirectory (with a file of its own that must never
// show up), in a directory whose name has a blank, "$" and "%".
class Listing : public ::testing::Test {
 protected:
  void SetUp() override {
    lindqar::test::MakeDir(Native("my $dir %x%"));
    lindqar::test::WriteFile(Native("my $dir %x%\\a.txt"), "a");
    lindqar::test::WriteFile(Native("my $dir %x%\\b.dat"), "b");
    lindqar::test::WriteFile(Native("my $dir %x%\\ro.txt"), "r");
    lindqar::test::SetReadOnly(Native("my $dir %x%\\ro.txt"), true);
    lindqar::test::MakeDir(Native("my $dir %x%\\sub"));
    lindqar::test::WriteFile(Native("my $dir %x%\\sub\\inner.txt"), "i");
  }
  std::string Native(const std::string& relative) const { return lindqar::test::SystemPath(dir_, relative); }
  // A pattern as library text: the directory, a backslash, the wildcard part.
  std::string Pattern(const std::string& wildcard) const {
    return lindqar::test::Backslashed(dir_ / "my $dir %x%") + "\\" + wildcard;
  }

  TempDir dir_;
};

using List = std::vector<std::string>;

TEST_F(Listing, TheMaskChoosesTheEntries) {
  const struct {
    const char* label;
    // 128 means normal files only when it stands alone: with 16 added, just the directories come
    // back. 94 is 2 + 4 + 8 + 16 + 64, without 1 and 32, so the three files stay out and bit 16
    // brings the directories.
    unsigned long mask;
    List names;
  } cases[] = {
      {"0: normal files", 0, {"a.txt", "b.dat", "ro.txt"}},
      {"128: normal files", 128, {"a.txt", "b.dat", "ro.txt"}},
      {"all bits", 0xFFFFFFFF, {".", "..", "a.txt", "b.dat", "ro.txt", "sub"}},
      {"all bits of a wider long", ~0UL, {".", "..", "a.txt", "b.dat", "ro.txt", "sub"}},
      {"16: directories", 16, {".", "..", "sub"}},
      {"1: read-only", 1, {"ro.txt"}},
      {"32: archive", 32, {"a.txt", "b.dat", "ro.txt"}},
      {"128 with 16 is not normal files", 128 | 16, {".", "..", "sub"}},
      {"94: what is not a normal file", 94, {".", "..", "sub"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ListOf(Pattern("*"), c.mask), c.names);
  }
}

TEST_F(Listing, WildcardsInTheLastComponent) {
  const struct {
    const char* wildcard;
    unsigned long mask;
    // The mask applies along with the wildcard: "s*" with 16 gives "sub" but not "." or "..",
    // which the same mask lists under "*".
    List names;
  } cases[] = {
      {"*.txt", 0, {"a.txt", "ro.txt"}},
      {"?.dat", 0, {"b.dat"}},
      {"*.*", 0xFFFFFFFF, {".", "..", "a.txt", "b.dat", "ro.txt", "sub"}},  // names without a dot too
      {"a.txt", 0, {"a.txt"}},
      {"s*", 16, {"sub"}},
      {"nothing*", 0xFFFFFFFF, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wildcard);
    EXPECT_EQ(ListOf(Pattern(c.wildcard), c.mask), c.names);
  }
}

TEST_F(Listing, NothingFoundGivesAnEmptyListNeverNull) {
  for (const std::string& pattern : {dir_.path() + "\\missing\\*",
                                     dir_.path() + "\\missing dir $X\\*.?",
                                     std::string(),
                                     dir_.path() + "\\" + std::string(10000, 'x') + "\\*"}) {
    // One pattern holds over 10,000 characters, so the trace is cut.
    SCOPED_TRACE(pattern.substr(0, 80));
    EXPECT_EQ(ListOf(pattern, 0xFFFFFFFF), List{});
    // The appending form must leave the earlier entry alone when it finds nothing.
    CStringList list;
    list.AddTail("kept");
    lindqar::qevGetFileList(pattern.c_str(), list);
    EXPECT_EQ(lindqar::test::Items(list), List{"kept"});
  }
  // Null needs a call of its own, since ListOf takes a std::string.
  const std::unique_ptr<CStringList> list(lindqar::qevGetFileList(nullptr, 0));
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->IsEmpty());
}

TEST_F(Listing, IntoAListAppendsEverythingAfterWhatWasThere) {
  CStringList list;
  list.AddTail("first");
  lindqar::qevGetFileList(Pattern("*").c_str(), list);
  List names = lindqar::test::Items(list);
  // front() and erase() below need at least one entry.
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "first");
  names.erase(names.begin());
  // This form takes no mask and yields the same six names as all bits do. Only the first position
  // is fixed; the order of the rest is left open by sorting.
  EXPECT_EQ(Sorted(names), (List{".", "..", "a.txt", "b.dat", "ro.txt", "sub"}));
}

TEST_F(Listing, HiddenEntriesAreNotNormalFiles) {
  if (!lindqar::test::DotNamesAreHidden()) GTEST_SKIP() << "a leading dot does not hide a file here";
  lindqar::test::WriteFile(Native("my $dir %x%\\.hidden"), "h");
  EXPECT_EQ(ListOf(Pattern("*"), 0), (List{"a.txt", "b.dat", "ro.txt"}));
  // Bit 2 alone selects the hidden file, which mask 0 left out above.
  EXPECT_EQ(ListOf(Pattern("*"), 2), List{".hidden"});
}

TEST(FileList, AwkwardNamesComeBackAsTheyAre) {
  TempDir dir;
  const std::vector<std::string> names = lindqar::test::AwkwardFileNames();
  for (const std::string& name : names) lindqar::test::WriteFile(dir / name, "x");
  // Comparing whole lists catches a missing, altered or extra name alike.
  EXPECT_EQ(ListOf(dir.path() + "\\*", 0), Sorted(names));
}

}  // namespace
