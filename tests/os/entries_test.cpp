// SPDX-License-Identifier: MIT
// The OS layer's file-system services on real temporary files and directories: separator
// hand-over, attribute bits, directory search, directories, removal, current directory and
// open files. Paths are handed over with backslashes, as the library holds them.
#include "os/os.h"

#include <lindqar/platform.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/path_traits.h"
#include "tests/support/separators.h"

namespace {

namespace os = lindqar::os;
using lindqar::test::Backslashed;
using lindqar::test::Join;
using lindqar::test::MakeDir;
using lindqar::test::PathExists;
using lindqar::test::ReadFile;
using lindqar::test::TempDir;
using lindqar::test::WriteFile;

// The names a search lists, sorted; none when the search fails.
std::vector<std::string> SortedNames(const os::Result<std::vector<os::DirEntry>>& entries) {
  // The system promises no order, hence the sort, which goes by character code: "." and ".hid"
  // come before "[x].txt", and that before "a.txt". A failed search and one without matches both
  // give an empty vector, so a test that must tell them apart has to check ok() itself.
  std::vector<std::string> names;
  for (const os::DirEntry& e : entries.valueOr(std::vector<os::DirEntry>())) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  return names;
}

// Gets the attribute bits by searching the directory rather than by asking for the entry, so that
// tests can compare the two routes. It returns a value, which rules out the ASSERT macros;
// failures are recorded and the function carries on to return 0.
std::uint32_t ListedAttributes(const std::string& dir, const std::string& name) {
  const os::Result<std::vector<os::DirEntry>> entries = os::findFiles(Join(dir, "*"));
  EXPECT_TRUE(entries.ok()) << "system error " << entries.error();
  for (const os::DirEntry& e : entries.valueOr(std::vector<os::DirEntry>())) {
    if (e.name == name) return e.attributes;
  }
  ADD_FAILURE() << name << " is not listed";
  return 0;
}

TEST(OsEntries, BackslashedPathsReachTheSystem) {
  TempDir tmp;
  const std::string dir = Backslashed(tmp.path());
  // On POSIX a backslash is an ordinary character in a name. Without conversion this call would
  // make one oddly named entry instead of "sub" inside the directory, and the next check would
  // fail.
  ASSERT_TRUE(os::makeDirectory(Join(dir, "sub")));
  EXPECT_TRUE(PathExists(tmp / "sub"));
  const std::string file = Join(dir, "sub\\f.txt");
  // The file is written with the system's own separator, so its place does not depend on the
  // conversion being tested.
  WriteFile((tmp / "sub") + lindqar::test::Separator() + "f.txt", "abc");

  const os::Result<std::uint32_t> attributes = os::fileAttributes(file);
  ASSERT_TRUE(attributes.ok());
  EXPECT_EQ(*attributes & os::kAttrDirectory, 0u);
  const os::Result<os::FileStatus> status = os::fileStatus(file);
  ASSERT_TRUE(status.ok());
  EXPECT_EQ(status->size, 3u);
  EXPECT_EQ(SortedNames(os::findFiles(Join(dir, "sub\\*.txt"))), std::vector<std::string>{"f.txt"});

  const os::Result<os::FileHandle> handle = os::openFile(file, os::Access::Read, os::Creation::OpenExisting);
  ASSERT_TRUE(handle.ok());
  EXPECT_TRUE(os::closeFile(*handle).ok());

  {
    // The current directory belongs to the whole process, so the block keeps the change short. The
    // relative name "f.txt" can be found only if the change really took effect.
    lindqar::test::ScopedCwd restore(tmp.path());
    ASSERT_TRUE(os::setCurrentDirectory(Join(dir, "sub")).ok());
    EXPECT_TRUE(os::fileAttributes("f.txt").ok());
  }
  // Removal comes last, after the handle is closed, because each check above needs the file.
  EXPECT_TRUE(os::removeFile(file).ok());
  EXPECT_FALSE(PathExists((tmp / "sub") + lindqar::test::Separator() + "f.txt"));
}

TEST(OsEntries, AttributeBitsOfEachKindOfEntry) {
  TempDir tmp;
  const std::string dir = Backslashed(tmp.path());
  WriteFile(tmp / "plain.txt", "x");
  WriteFile(tmp / "locked.txt", "x");
  lindqar::test::SetReadOnly(tmp / "locked.txt", true);
  WriteFile(tmp / ".hidden", "x");
  MakeDir(tmp / "folder");
  MakeDir(tmp / ".config");

  // Bits named in neither mask are left unchecked; the hidden bit of "locked.txt" is one of them.
  struct Case {
    const char* name;
    std::uint32_t set;    // bits that must be set
    std::uint32_t clear;  // bits that must be clear
  };
  // A leading dot hides on POSIX (and under Wine); on Windows it is an ordinary name.
  const std::uint32_t dotHidden = lindqar::test::DotNamesAreHidden() ? os::kAttrHidden : 0;
  // dotHidden moves the hidden bit between the masks. Where dot names are hidden, kAttrHidden &
  // ~dotHidden is 0 and the bit is required in set; elsewhere dotHidden is 0 and the whole bit
  // lands in clear.
  const Case cases[] = {
      {"plain.txt", os::kAttrArchive, os::kAttrReadOnly | os::kAttrHidden | os::kAttrDirectory | os::kAttrNormal},
      {"locked.txt", os::kAttrReadOnly | os::kAttrArchive, os::kAttrDirectory | os::kAttrNormal},
      {".hidden",
       dotHidden | os::kAttrArchive,
       os::kAttrDirectory | os::kAttrReadOnly | (os::kAttrHidden & ~dotHidden)},
      {"folder", os::kAttrDirectory, os::kAttrArchive | os::kAttrHidden | os::kAttrReadOnly | os::kAttrNormal},
      {".config", os::kAttrDirectory | dotHidden, os::kAttrArchive | os::kAttrNormal | (os::kAttrHidden & ~dotHidden)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const os::Result<std::uint32_t> queried = os::fileAttributes(Join(dir, c.name));
    ASSERT_TRUE(queried.ok());
    // Comparing with the full mask demands every bit in it; a test for non-zero would be content
    // with one.
    EXPECT_EQ(*queried & c.set, c.set) << std::hex << *queried;
    EXPECT_EQ(*queried & c.clear, 0u) << std::hex << *queried;
    // The direct query, the directory search and the file status must agree on the whole value,
    // including bits the table leaves open.
    EXPECT_EQ(ListedAttributes(dir, c.name), *queried);
    const os::Result<os::FileStatus> status = os::fileStatus(Join(dir, c.name));
    ASSERT_TRUE(status.ok());
    EXPECT_EQ(status->attributes, *queried);
  }

  // "." and ".." begin with a dot but are not hidden.
  for (const char* name : {".", ".."}) {
    SCOPED_TRACE(name);
    const std::uint32_t listed = ListedAttributes(Join(dir, "folder"), name);
    EXPECT_NE(listed & os::kAttrDirectory, 0u);
    EXPECT_EQ(listed & os::kAttrHidden, 0u);
  }

  // Three ways to be absent: the last component is missing, its parent is missing too, or the path
  // is empty.
  for (const std::string& absent : {Join(dir, "missing"), Join(dir, "missing\\deeper"), std::string()}) {
    SCOPED_TRACE(absent);
    EXPECT_FALSE(os::fileAttributes(absent).ok());
    EXPECT_FALSE(os::fileStatus(absent).ok());
  }
}

TEST(OsEntries, EntryWithNoOtherBitIsNormal) {
  TempDir tmp;
  if (!lindqar::test::MakeBareEntry(tmp / "bare")) GTEST_SKIP() << "this system gives every file a bit";
  // The whole value is compared, not a mask: the normal bit stands alone or not at all, which is
  // why the table above wants it clear wherever another bit is set.
  EXPECT_EQ(ListedAttributes(Backslashed(tmp.path()), "bare"), os::kAttrNormal);
}

TEST(OsFindFiles, WildcardsInTheLastComponent) {
  TempDir tmp;
  // "x.txt" and "[x].txt" are a pair: if brackets formed a character set, the pattern "[x].txt"
  // would find the first and miss the second.
  for (const char* name : {"a.txt", "b.txt", "ab.txt", "noext", "c.log", ".hid", "x.txt", "[x].txt"}) {
    WriteFile(tmp / name, "x");
  }
  MakeDir(tmp / "sub");
  // This file is bait for the pattern "s*\a.txt", which would find it if wildcards were expanded
  // in directory names.
  WriteFile((tmp / "sub") + lindqar::test::Separator() + "a.txt", "x");
  const std::string dir = Backslashed(tmp.path());

  using Names = std::vector<std::string>;
  const Names all = {".", "..", ".hid", "[x].txt", "a.txt", "ab.txt", "b.txt", "c.log", "noext", "sub", "x.txt"};
  struct Case {
    const char* pattern;
    Names want;
  };
  // "?" stands for exactly one character, so "?.txt" takes "a.txt" but not "ab.txt". "*b*" also
  // lists "sub", since directories are matched like files. An empty want covers both a search
  // without matches and a failed one; the checks after the loop separate them.
  const Case cases[] = {
      {"*", all},
      {"*.*", all},  // names without a dot too, as Windows has it
      {"*.txt", {"[x].txt", "a.txt", "ab.txt", "b.txt", "x.txt"}},
      {"?.txt", {"a.txt", "b.txt", "x.txt"}},
      {"a*", {"a.txt", "ab.txt"}},
      {"*b*", {"ab.txt", "b.txt", "sub"}},
      {"no?xt", {"noext"}},
      {"noext", {"noext"}},  // no wildcard: the entry itself
      {"sub", {"sub"}},
      {"[x].txt", {"[x].txt"}},  // brackets are ordinary characters
      {"*.lo?", {"c.log"}},
      {"missing*", {}},
      {"s*\\a.txt", {}},  // wildcards only in the last component
      {"sub\\*", {".", "..", "a.txt"}},
      {"nowhere\\*", {}},
      {"", {}},  // the directory itself with a trailing separator
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(SortedNames(os::findFiles(Join(dir, c.pattern))), c.want);
  }
  // A pattern that matches nothing lists nothing; a directory that is not there fails.
  const os::Result<std::vector<os::DirEntry>> none = os::findFiles(Join(dir, "missing*"));
  ASSERT_TRUE(none.ok());
  EXPECT_TRUE(none->empty());
  EXPECT_FALSE(os::findFiles(Join(dir, "nowhere\\*")).ok());

  for (const os::DirEntry& e : *os::findFiles(Join(dir, "*"))) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(e.name.find_first_of("\\/"), std::string::npos);  // bare names
    // Comparing two truth values checks both directions: the three directories carry the bit and
    // no other entry does.
    EXPECT_EQ((e.attributes & os::kAttrDirectory) != 0, e.name == "sub" || e.name == "." || e.name == "..");
  }
}

TEST(OsDirectories, MakeDirectoryCreatesThenFindsItThere) {
  TempDir tmp;
  const std::string dir = Backslashed(tmp.path());
  WriteFile(tmp / "file", "x");
  const os::Result<os::MadeDirectory> made = os::makeDirectory(Join(dir, "new"));
  ASSERT_TRUE(made.ok());
  EXPECT_EQ(*made, os::MadeDirectory::Created);
  EXPECT_TRUE(PathExists(tmp / "new"));
  // An existing entry of that name, directory or file, is an answer, not a failure.
  for (const char* name : {"new", "file"}) {
    SCOPED_TRACE(name);
    // AlreadyThere is also the answer when a plain file holds the name, so it does not prove that
    // a directory can be used there.
    const os::Result<os::MadeDirectory> again = os::makeDirectory(Join(dir, name));
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(*again, os::MadeDirectory::AlreadyThere);
  }
  // Only the last component is created. With "absent" missing the call fails, and it must not
  // leave the parent behind.
  const os::Result<os::MadeDirectory> missingParent = os::makeDirectory(Join(dir, "absent\\child"));
  EXPECT_FALSE(missingParent.ok());
  EXPECT_NE(missingParent.error(), 0);
  EXPECT_FALSE(PathExists(tmp / "absent"));
}

TEST(OsRemove, RemovesFilesButRefusesReadOnlyFilesAndDirectories) {
  TempDir tmp;
  const std::string dir = Backslashed(tmp.path());
  WriteFile(tmp / "gone.txt", "x");
  WriteFile(tmp / "locked.txt", "keep");
  lindqar::test::SetReadOnly(tmp / "locked.txt", true);
  MakeDir(tmp / "folder");

  // This has to run before the loop, where "gone.txt" serves as the name that no longer exists.
  EXPECT_TRUE(os::removeFile(Join(dir, "gone.txt")).ok());
  EXPECT_FALSE(PathExists(tmp / "gone.txt"));

  // Refused whoever asks, root included, as Windows refuses it.
  for (const char* name : {"locked.txt", "folder", "gone.txt"}) {
    SCOPED_TRACE(name);
    const os::Status removed = os::removeFile(Join(dir, name));
    EXPECT_FALSE(removed.ok());
    EXPECT_NE(removed.error(), 0);
  }
  // A refusal must leave the entry as it was, contents included.
  EXPECT_EQ(ReadFile(tmp / "locked.txt"), "keep");
  EXPECT_TRUE(PathExists(tmp / "folder"));
}

TEST(OsCurrentDirectory, SetThenGet) {
  TempDir tmp;
  MakeDir(tmp / "inner");
  // The marker shows which directory is current without comparing path texts, as the system may
  // spell the same directory differently from the temporary path.
  WriteFile((tmp / "inner") + lindqar::test::Separator() + "marker", "x");
  lindqar::test::ScopedCwd restore(tmp.path());

  ASSERT_TRUE(os::setCurrentDirectory(Join(Backslashed(tmp.path()), "inner")).ok());
  const os::Result<std::string> cwd = os::currentDirectory();
  ASSERT_TRUE(cwd.ok());
  EXPECT_TRUE(os::fileAttributes(Join(*cwd, "marker")).ok());

  EXPECT_FALSE(os::setCurrentDirectory(Join(Backslashed(tmp.path()), "missing")).ok());
  EXPECT_FALSE(os::setCurrentDirectory("").ok());
  // If the query itself failed, the empty fallback would differ from the saved path and the test
  // would still fail.
  EXPECT_EQ(os::currentDirectory().valueOr(""), *cwd);  // a refused change leaves it
}

TEST(OsFiles, OpenReadWriteSizeClose) {
  TempDir tmp;
  const std::string file = Join(Backslashed(tmp.path()), "data.bin");

  // The same h is reused for each way of opening, and each handle is closed explicitly before h
  // takes the next one.
  os::Result<os::FileHandle> h = os::openFile(file, os::Access::Write, os::Creation::CreateNew);
  ASSERT_TRUE(h.ok());
  const std::string content = "hello, world";
  EXPECT_TRUE(os::writeFile(*h, content.data(), content.size()).ok());
  EXPECT_EQ(os::fileSize(*h).valueOr(0), content.size());
  EXPECT_TRUE(os::closeFile(*h).ok());

  // CreateNew refuses a name already in use, and the refusal must not cut the existing contents.
  EXPECT_FALSE(os::openFile(file, os::Access::Write, os::Creation::CreateNew).ok());
  EXPECT_EQ(ReadFile(tmp / "data.bin"), content);

  h = os::openFile(file, os::Access::Read, os::Creation::OpenExisting);
  ASSERT_TRUE(h.ok());
  char buffer[64];
  // Reads continue where the last one stopped: 5 of the 12 bytes first, then the remaining 7
  // although 64 are asked for. A short read is a success, and so is the read of 0 bytes that marks
  // the end. The buffer gets no terminator, so the strings are built from the returned count.
  os::Result<std::size_t> got = os::readFile(*h, buffer, 5);
  ASSERT_TRUE(got.ok());
  EXPECT_EQ(std::string(buffer, *got), "hello");
  got = os::readFile(*h, buffer, sizeof buffer);
  ASSERT_TRUE(got.ok());
  EXPECT_EQ(std::string(buffer, *got), ", world");
  got = os::readFile(*h, buffer, sizeof buffer);
  ASSERT_TRUE(got.ok());
  EXPECT_EQ(*got, 0u);                                   // end of file
  const os::Status refused = os::writeFile(*h, "x", 1);  // opened for reading only
  EXPECT_FALSE(refused.ok());
  EXPECT_NE(refused.error(), 0);
  EXPECT_TRUE(os::closeFile(*h).ok());

  // OpenAlways keeps the contents of an existing file, whereas CreateAlways below empties it.
  h = os::openFile(file, os::Access::ReadWrite, os::Creation::OpenAlways);
  ASSERT_TRUE(h.ok());
  EXPECT_EQ(os::fileSize(*h).valueOr(0), content.size());  // not truncated
  EXPECT_TRUE(os::closeFile(*h).ok());
  h = os::openFile(file, os::Access::Write, os::Creation::CreateAlways);
  ASSERT_TRUE(h.ok());
  // Success is asserted separately because 0 is the expected size here: valueOr(0), as used above,
  // would let a failed query pass.
  const os::Result<std::uint64_t> truncated = os::fileSize(*h);
  ASSERT_TRUE(truncated.ok());
  EXPECT_EQ(*truncated, 0u);
  EXPECT_TRUE(os::closeFile(*h).ok());

  const os::Result<os::FileHandle> missing =
      os::openFile(Join(Backslashed(tmp.path()), "missing"), os::Access::Read, os::Creation::OpenExisting);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(os::fileCauseOf(missing.error()), os::FileCause::FileNotFound);
  // POSIX itself lets a directory be opened for reading, so the refusal has to come from the OS
  // layer, with a non-zero error like other failures.
  const os::Result<os::FileHandle> directory =
      os::openFile(Backslashed(tmp.path()), os::Access::Read, os::Creation::OpenExisting);
  ASSERT_FALSE(directory.ok());
  EXPECT_NE(directory.error(), 0);
  EXPECT_FALSE(os::openFile("", os::Access::Read, os::Creation::OpenExisting).ok());
}

}  // namespace
