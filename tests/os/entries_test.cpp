// The OS layer's file-system services on real temporary files and directories: separator
// hand-over, attribute bits, directory search, directories, removal, current directory and
// open files. Paths are handed over with backslashes, as the library holds them.
#include "os/os.h"

#include <lindqar/platform.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/path_traits.h"
#include "support/separators.h"

namespace {

namespace os = lindqar::os;
using lindqar::test::Backslashed;
using lindqar::test::MakeDir;
using lindqar::test::PathExists;
using lindqar::test::ReadFile;
using lindqar::test::TempDir;
using lindqar::test::WriteFile;

std::string Join(const std::string& dir, const std::string& name) { return dir + "\\" + name; }

std::vector<std::string> SortedNames(const std::vector<os::DirEntry>& entries) {
  std::vector<std::string> names;
  for (const os::DirEntry& e : entries) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  return names;
}

std::uint32_t ListedAttributes(const std::string& dir, const std::string& name) {
  for (const os::DirEntry& e : os::findFiles(Join(dir, "*"))) {
    if (e.name == name) return e.attributes;
  }
  ADD_FAILURE() << name << " is not listed";
  return 0;
}

TEST(OsEntries, BackslashedPathsReachTheSystem) {
  TempDir tmp;
  const std::string dir = Backslashed(tmp.path());
  ASSERT_EQ(os::makeDirectory(Join(dir, "sub")), 0);
  EXPECT_TRUE(PathExists(tmp / "sub"));
  const std::string file = Join(dir, "sub\\f.txt");
  WriteFile((tmp / "sub") + lindqar::test::Separator() + "f.txt", "abc");

  const auto attributes = os::fileAttributes(file);
  ASSERT_TRUE(attributes.has_value());
  EXPECT_EQ(*attributes & os::kAttrDirectory, 0u);
  const auto status = os::fileStatus(file);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->size, 3u);
  EXPECT_EQ(SortedNames(os::findFiles(Join(dir, "sub\\*.txt"))), std::vector<std::string>{"f.txt"});

  long error = 0;
  const os::FileHandle handle = os::openFile(file, os::Access::Read, os::Creation::OpenExisting, error);
  ASSERT_NE(handle, os::kInvalidFile);
  EXPECT_TRUE(os::closeFile(handle, error));

  {
    lindqar::test::ScopedCwd restore(tmp.path());
    ASSERT_TRUE(os::setCurrentDirectory(Join(dir, "sub")));
    EXPECT_TRUE(os::fileAttributes("f.txt").has_value());
  }
  EXPECT_TRUE(os::removeFile(file, error));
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

  struct Case {
    const char* name;
    std::uint32_t set;    // bits that must be set
    std::uint32_t clear;  // bits that must be clear
  };
  // A leading dot hides on POSIX (and under Wine); on Windows it is an ordinary name.
  const std::uint32_t dotHidden = lindqar::test::DotNamesAreHidden() ? os::kAttrHidden : 0;
  const Case cases[] = {
      {"plain.txt", os::kAttrArchive, os::kAttrReadOnly | os::kAttrHidden | os::kAttrDirectory | os::kAttrNormal},
      {"locked.txt", os::kAttrReadOnly | os::kAttrArchive, os::kAttrDirectory | os::kAttrNormal},
      {".hidden", dotHidden | os::kAttrArchive, os::kAttrDirectory | os::kAttrReadOnly | (os::kAttrHidden & ~dotHidden)},
      {"folder", os::kAttrDirectory, os::kAttrArchive | os::kAttrHidden | os::kAttrReadOnly | os::kAttrNormal},
      {".config", os::kAttrDirectory | dotHidden, os::kAttrArchive | os::kAttrNormal | (os::kAttrHidden & ~dotHidden)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto queried = os::fileAttributes(Join(dir, c.name));
    ASSERT_TRUE(queried.has_value());
    EXPECT_EQ(*queried & c.set, c.set) << std::hex << *queried;
    EXPECT_EQ(*queried & c.clear, 0u) << std::hex << *queried;
    EXPECT_EQ(ListedAttributes(dir, c.name), *queried);
    const auto status = os::fileStatus(Join(dir, c.name));
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->attributes, *queried);
  }

  // "." and ".." begin with a dot but are not hidden.
  for (const char* name : {".", ".."}) {
    SCOPED_TRACE(name);
    const std::uint32_t listed = ListedAttributes(Join(dir, "folder"), name);
    EXPECT_NE(listed & os::kAttrDirectory, 0u);
    EXPECT_EQ(listed & os::kAttrHidden, 0u);
  }

  for (const std::string& absent : {Join(dir, "missing"), Join(dir, "missing\\deeper"), std::string()}) {
    SCOPED_TRACE(absent);
    EXPECT_FALSE(os::fileAttributes(absent).has_value());
    EXPECT_FALSE(os::fileStatus(absent).has_value());
  }
}

TEST(OsEntries, EntryWithNoOtherBitIsNormal) {
  TempDir tmp;
  if (!lindqar::test::MakeBareEntry(tmp / "bare")) GTEST_SKIP() << "this system gives every file a bit";
  EXPECT_EQ(ListedAttributes(Backslashed(tmp.path()), "bare"), os::kAttrNormal);
}

TEST(OsFindFiles, WildcardsInTheLastComponent) {
  TempDir tmp;
  for (const char* name : {"a.txt", "b.txt", "ab.txt", "noext", "c.log", ".hid", "x.txt", "[x].txt"}) {
    WriteFile(tmp / name, "x");
  }
  MakeDir(tmp / "sub");
  WriteFile((tmp / "sub") + lindqar::test::Separator() + "a.txt", "x");
  const std::string dir = Backslashed(tmp.path());

  using Names = std::vector<std::string>;
  const Names all = {".", "..", ".hid", "[x].txt", "a.txt", "ab.txt", "b.txt", "c.log", "noext", "sub", "x.txt"};
  struct Case {
    const char* pattern;
    Names want;
  };
  const Case cases[] = {
      {"*", all},
      {"*.*", all},  // names without a dot too, as Windows has it
      {"*.txt", {"[x].txt", "a.txt", "ab.txt", "b.txt", "x.txt"}},
      {"?.txt", {"a.txt", "b.txt", "x.txt"}},
      {"a*", {"a.txt", "ab.txt"}},
      {"*b*", {"ab.txt", "b.txt", "sub"}},
      {"no?xt", {"noext"}},
      {"noext", {"noext"}},          // no wildcard: the entry itself
      {"sub", {"sub"}},
      {"[x].txt", {"[x].txt"}},      // brackets are ordinary characters
      {"*.lo?", {"c.log"}},
      {"missing*", {}},
      {"s*\\a.txt", {}},             // wildcards only in the last component
      {"sub\\*", {".", "..", "a.txt"}},
      {"nowhere\\*", {}},
      {"", {}},                       // the directory itself with a trailing separator
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(SortedNames(os::findFiles(Join(dir, c.pattern))), c.want);
  }
  for (const os::DirEntry& e : os::findFiles(Join(dir, "*"))) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(e.name.find_first_of("\\/"), std::string::npos);  // bare names
    EXPECT_EQ((e.attributes & os::kAttrDirectory) != 0, e.name == "sub" || e.name == "." || e.name == "..");
  }
}

TEST(OsDirectories, MakeDirectoryGivesZeroThenExists) {
  TempDir tmp;
  const std::string dir = Backslashed(tmp.path());
  WriteFile(tmp / "file", "x");
  EXPECT_EQ(os::makeDirectory(Join(dir, "new")), 0);
  EXPECT_TRUE(PathExists(tmp / "new"));
  EXPECT_EQ(os::makeDirectory(Join(dir, "new")), os::kErrorExists);
  EXPECT_EQ(os::kErrorExists, 17);
  EXPECT_EQ(os::makeDirectory(Join(dir, "file")), os::kErrorExists);
  const int missingParent = os::makeDirectory(Join(dir, "absent\\child"));
  EXPECT_NE(missingParent, 0);
  EXPECT_NE(missingParent, os::kErrorExists);
  EXPECT_FALSE(PathExists(tmp / "absent"));
}

TEST(OsRemove, RemovesFilesButRefusesReadOnlyFilesAndDirectories) {
  TempDir tmp;
  const std::string dir = Backslashed(tmp.path());
  WriteFile(tmp / "gone.txt", "x");
  WriteFile(tmp / "locked.txt", "keep");
  lindqar::test::SetReadOnly(tmp / "locked.txt", true);
  MakeDir(tmp / "folder");

  long error = 0;
  EXPECT_TRUE(os::removeFile(Join(dir, "gone.txt"), error));
  EXPECT_FALSE(PathExists(tmp / "gone.txt"));

  // Refused whoever asks, root included, as Windows refuses it.
  for (const char* name : {"locked.txt", "folder", "gone.txt"}) {
    SCOPED_TRACE(name);
    error = 0;
    EXPECT_FALSE(os::removeFile(Join(dir, name), error));
    EXPECT_NE(error, 0);
  }
  EXPECT_EQ(ReadFile(tmp / "locked.txt"), "keep");
  EXPECT_TRUE(PathExists(tmp / "folder"));
}

TEST(OsCurrentDirectory, SetThenGet) {
  TempDir tmp;
  MakeDir(tmp / "inner");
  WriteFile((tmp / "inner") + lindqar::test::Separator() + "marker", "x");
  lindqar::test::ScopedCwd restore(tmp.path());

  ASSERT_TRUE(os::setCurrentDirectory(Join(Backslashed(tmp.path()), "inner")));
  const auto cwd = os::currentDirectory();
  ASSERT_TRUE(cwd.has_value());
  EXPECT_TRUE(os::fileAttributes(Join(*cwd, "marker")).has_value());

  EXPECT_FALSE(os::setCurrentDirectory(Join(Backslashed(tmp.path()), "missing")));
  EXPECT_FALSE(os::setCurrentDirectory(""));
  EXPECT_EQ(os::currentDirectory(), cwd);  // a refused change leaves it
}

TEST(OsFiles, OpenReadWriteSizeClose) {
  TempDir tmp;
  const std::string file = Join(Backslashed(tmp.path()), "data.bin");
  long error = 0;

  os::FileHandle h = os::openFile(file, os::Access::Write, os::Creation::CreateNew, error);
  ASSERT_NE(h, os::kInvalidFile);
  const std::string content = "hello, world";
  EXPECT_TRUE(os::writeFile(h, content.data(), content.size(), error));
  EXPECT_EQ(os::fileSize(h, error), content.size());
  EXPECT_TRUE(os::closeFile(h, error));

  EXPECT_EQ(os::openFile(file, os::Access::Write, os::Creation::CreateNew, error), os::kInvalidFile);
  EXPECT_EQ(ReadFile(tmp / "data.bin"), content);

  h = os::openFile(file, os::Access::Read, os::Creation::OpenExisting, error);
  ASSERT_NE(h, os::kInvalidFile);
  char buffer[64];
  std::size_t got = 0;
  ASSERT_TRUE(os::readFile(h, buffer, 5, got, error));
  EXPECT_EQ(std::string(buffer, got), "hello");
  ASSERT_TRUE(os::readFile(h, buffer, sizeof buffer, got, error));
  EXPECT_EQ(std::string(buffer, got), ", world");
  ASSERT_TRUE(os::readFile(h, buffer, sizeof buffer, got, error));
  EXPECT_EQ(got, 0u);  // end of file
  EXPECT_FALSE(os::writeFile(h, "x", 1, error));  // opened for reading only
  EXPECT_TRUE(os::closeFile(h, error));

  h = os::openFile(file, os::Access::ReadWrite, os::Creation::OpenAlways, error);
  ASSERT_NE(h, os::kInvalidFile);
  EXPECT_EQ(os::fileSize(h, error), content.size());  // not truncated
  EXPECT_TRUE(os::closeFile(h, error));
  h = os::openFile(file, os::Access::Write, os::Creation::CreateAlways, error);
  ASSERT_NE(h, os::kInvalidFile);
  EXPECT_EQ(os::fileSize(h, error), 0u);  // truncated
  EXPECT_TRUE(os::closeFile(h, error));

  error = 0;
  EXPECT_EQ(os::openFile(Join(Backslashed(tmp.path()), "missing"), os::Access::Read, os::Creation::OpenExisting, error),
            os::kInvalidFile);
  EXPECT_EQ(os::fileExceptionCause(error), CFileException::fileNotFound);
  error = 0;
  EXPECT_EQ(os::openFile(Backslashed(tmp.path()), os::Access::Read, os::Creation::OpenExisting, error), os::kInvalidFile);
  EXPECT_NE(error, 0);
  EXPECT_EQ(os::openFile("", os::Access::Read, os::Creation::OpenExisting, error), os::kInvalidFile);
}

}  // namespace
