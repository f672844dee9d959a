// What each system decides for the OS layer, checked on real files: the case of names,
// both separators, drive designators, and the file-exception causes of real failures. The
// answers that differ come from tests/support (Windows: names ignore case, "C:\" is a root,
// a missing folder is a bad path; Linux: none of these).
#include "os/os.h"

#include <lindqar/platform.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/separators.h"

namespace {

namespace os = lindqar::os;
using lindqar::test::Slashed;
using lindqar::test::TempDir;
using lindqar::test::WriteFile;

bool Exists(const std::string& path) { return os::fileAttributes(path).has_value(); }

TEST(OsSystemRules, NameCaseFollowsTheFileSystem) {
  TempDir tmp;
  WriteFile(tmp / "Mixed.Name.txt", "x");
  const bool found = lindqar::test::NamesIgnoreCase();
  for (const char* variant : {"mixed.name.txt", "MIXED.NAME.TXT"}) {
    SCOPED_TRACE(variant);
    const std::string path = tmp.path() + "\\" + variant;
    EXPECT_EQ(Exists(path), found);
    long error = 0;
    const os::FileHandle file = os::openFile(path, os::Access::Read, os::Creation::OpenExisting, error);
    EXPECT_EQ(file != os::kInvalidFile, found);
    if (file != os::kInvalidFile) os::closeFile(file, error);
  }
  // A search gives the name as it is stored, whatever the case of the pattern.
  std::vector<std::string> names;
  for (const os::DirEntry& e : os::findFiles(tmp.path() + "\\MIXED*")) names.push_back(e.name);
  EXPECT_EQ(names, found ? std::vector<std::string>{"Mixed.Name.txt"} : std::vector<std::string>{});
}

TEST(OsSystemRules, SlashesBackslashesAndMixedReachTheSameEntry) {
  TempDir tmp;
  lindqar::test::MakeDir(tmp / "sub");
  WriteFile((tmp / "sub") + lindqar::test::Separator() + "f.txt", "abc");
  const std::string slashed = Slashed(tmp.path());
  for (const std::string& path : {slashed + "/sub/f.txt", slashed + "\\sub/f.txt", slashed + "/sub\\f.txt"}) {
    SCOPED_TRACE(path);
    const auto status = os::fileStatus(path);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->size, 3u);
  }
}

TEST(OsSystemRules, DriveDesignators) {
  const auto root = os::fileAttributes(lindqar::test::ExistingRoot());
  ASSERT_TRUE(root.has_value());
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
      {"missing folder", dir + "nowhere\\x.txt", os::Access::Write, os::Creation::CreateAlways,
       lindqar::test::MissingFolderCause()},
      {"create-new over a file", dir + "taken.txt", os::Access::Write, os::Creation::CreateNew,
       CFileException::accessDenied},
      {"a directory as a file", tmp.path(), os::Access::Read, os::Creation::OpenExisting, CFileException::accessDenied},
  };
  for (const OpenCase& c : opens) {
    SCOPED_TRACE(c.name);
    long error = 0;
    EXPECT_EQ(os::openFile(c.path, c.access, c.creation, error), os::kInvalidFile);
    EXPECT_EQ(os::fileExceptionCause(error), c.cause) << "system error " << error;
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
    long error = 0;
    EXPECT_FALSE(os::removeFile(c.path, error));
    EXPECT_EQ(os::fileExceptionCause(error), c.cause) << "system error " << error;
  }
  EXPECT_TRUE(lindqar::test::PathExists(tmp / "locked.txt"));
}

}  // namespace
