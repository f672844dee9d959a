// SPDX-License-Identifier: MIT
// What each system decides for the OS layer, checked on real files: the case of names,
// both separators, drive designators, and the file-exception causes of real failures. The
// answers that differ come from tests/support (Windows: names ignore case, "C:\" is a root,
// a missing folder is a bad path; Linux: none of these).
#include "os/os.h"

#include <lindqar/platform.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/separators.h"

namespace {

namespace os = lindqar::os;
using lindqar::test::Slashed;
using lindqar::test::TempDir;
using lindqar::test::WriteFile;

bool Exists(const std::string& path) { return os::fileAttributes(path).ok(); }

TEST(OsSystemRules, NameCaseFollowsTheFileSystem) {
  TempDir tmp;
  WriteFile(tmp / "Mixed.Name.txt", "x");
  const bool found = lindqar::test::NamesIgnoreCase();
  for (const char* variant : {"mixed.name.txt", "MIXED.NAME.TXT"}) {
    SCOPED_TRACE(variant);
    const std::string path = tmp.path() + "\\" + variant;
    EXPECT_EQ(Exists(path), found);
    const os::Result<os::FileHandle> file = os::openFile(path, os::Access::Read, os::Creation::OpenExisting);
    EXPECT_EQ(file.ok(), found);
    if (file) {
      EXPECT_TRUE(os::closeFile(*file).ok());
    }
  }
  // A search gives the name as it is stored, whatever the case of the pattern.
  std::vector<std::string> names;
  const os::Result<std::vector<os::DirEntry>> entries = os::findFiles(tmp.path() + "\\MIXED*");
  ASSERT_TRUE(entries.ok());
  for (const os::DirEntry& e : *entries) names.push_back(e.name);
  EXPECT_EQ(names, found ? std::vector<std::string>{"Mixed.Name.txt"} : std::vector<std::string>{});
}

TEST(OsSystemRules, SlashesBackslashesAndMixedReachTheSameEntry) {
  TempDir tmp;
  lindqar::test::MakeDir(tmp / "sub");
  WriteFile((tmp / "sub") + lindqar::test::Separator() + "f.txt", "abc");
  const std::string slashed = Slashed(tmp.path());
  for (const std::string& path : {slashed + "/sub/f.txt", slashed + "\\sub/f.txt", slashed + "/sub\\f.txt"}) {
    SCOPED_TRACE(path);
    const os::Result<os::FileStatus> status = os::fileStatus(path);
    ASSERT_TRUE(status.ok());
    EXPECT_EQ(status->size, 3u);
  }
}

TEST(OsSystemRules, DriveDesignators) {
  const os::Result<std::uint32_t> root = os::fileAttributes(lindqar::test::ExistingRoot());
  ASSERT_TRUE(root.ok());
  EXPECT_NE(*root & os::kAttrDirectory, 0u);
  // From an empty directory: "C:\" is drive C's root on Windows, a missing "C:" folder here
  // on POSIX.
  TempDir tmp;
  lindqar::test::ScopedCwd inside(tmp.path());
  for (const char* path : {"C:\\", "C:/"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Exists(path), lindqar::test::DriveLettersAreRoots());
  }
}

TEST(OsSystemRules, CausesOfRealFailures) {
  TempDir tmp;
  const std::string dir = tmp.path() + "\\";
  WriteFile(tmp / "taken.txt", "x");
  WriteFile(tmp / "locked.txt", "x");
  lindqar::test::SetReadOnly(tmp / "locked.txt", true);

  struct OpenCase {
    const char* name;
    std::string path;
    os::Access access;
    os::Creation creation;
    int cause;
  };
  const OpenCase opens[] = {
      {"missing file", dir + "missing.txt", os::Access::Read, os::Creation::OpenExisting, CFileException::fileNotFound},
      {"missing folder",
       dir + "nowhere\\x.txt",
       os::Access::Write,
       os::Creation::CreateAlways,
       lindqar::test::MissingFolderCause()},
      {"create-new over a file",
       dir + "taken.txt",
       os::Access::Write,
       os::Creation::CreateNew,
       CFileException::accessDenied},
      {"a directory as a file", tmp.path(), os::Access::Read, os::Creation::OpenExisting, CFileException::accessDenied},
  };
  for (const OpenCase& c : opens) {
    SCOPED_TRACE(c.name);
    const os::Result<os::FileHandle> file = os::openFile(c.path, c.access, c.creation);
    ASSERT_FALSE(file.ok());
    EXPECT_EQ(static_cast<int>(os::fileCauseOf(file.error())), c.cause) << "system error " << file.error();
  }

  struct RemoveCase {
    const char* name;
    std::string path;
    int cause;
  };
  const RemoveCase removals[] = {
      {"missing file", dir + "missing.txt", CFileException::fileNotFound},
      {"missing folder", dir + "nowhere\\x.txt", lindqar::test::MissingFolderCause()},
      {"read-only file", dir + "locked.txt", CFileException::accessDenied},
  };
  for (const RemoveCase& c : removals) {
    SCOPED_TRACE(c.name);
    const os::Status removed = os::removeFile(c.path);
    ASSERT_FALSE(removed.ok());
    EXPECT_EQ(static_cast<int>(os::fileCauseOf(removed.error())), c.cause) << "system error " << removed.error();
  }
  EXPECT_TRUE(lindqar::test::PathExists(tmp / "locked.txt"));
}

}  // namespace
