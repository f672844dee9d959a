// SPDX-License-Identifier: MIT
// The OS layer's services for files that survive kills, races and odd entries: publishing a
// file under its final name, telling two names of one file, removing a file of our own
// whatever its permission bits, coming back to a saved current directory, and opening
// regular files only. Paths are handed over with backslashes, as the library holds them.
#include "os/os.h"

#include <lindqar/platform.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

#include "tests/support/fixtures.h"
#include "tests/support/process.h"
#include "tests/support/separators.h"
#include "tests/support/special_files.h"
#include "tests/support/tree.h"

namespace {

namespace fs = std::filesystem;
namespace os = lindqar::os;
using lindqar::test::Backslashed;
using lindqar::test::EntryNames;
using lindqar::test::PathExists;
using lindqar::test::ReadFile;
using lindqar::test::TempDir;
using lindqar::test::WriteFile;

std::string Join(const std::string& dir, const std::string& name) { return dir + "\\" + name; }

TEST(OsPublish, WithoutReplaceATakenNameIsNeverTouched) {
  TempDir tmp;
  const std::string dir = Backslashed(tmp.path());
  WriteFile(tmp / "new", "complete");
  const os::Result<os::Publication> first = os::publishFile(Join(dir, "new"), Join(dir, "final"), false);
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_EQ(*first, os::Publication::Published);
  EXPECT_EQ(ReadFile(tmp / "final"), "complete");
  EXPECT_FALSE(PathExists(tmp / "new"));

  WriteFile(tmp / "other", "another copy");
  const os::Result<os::Publication> second = os::publishFile(Join(dir, "other"), Join(dir, "final"), false);
  ASSERT_TRUE(second.ok()) << second.error();
  EXPECT_EQ(*second, os::Publication::NameTaken);
  EXPECT_EQ(ReadFile(tmp / "final"), "complete");
  EXPECT_EQ(ReadFile(tmp / "other"), "another copy");  // nothing moved
}

TEST(OsPublish, WithReplaceTheOldFileGivesWayWhole) {
  TempDir tmp;
  const std::string dir = Backslashed(tmp.path());
  WriteFile(tmp / "final", "old");
  WriteFile(tmp / "new", "new content");
  const os::Result<os::Publication> published = os::publishFile(Join(dir, "new"), Join(dir, "final"), true);
  ASSERT_TRUE(published.ok()) << published.error();
  EXPECT_EQ(*published, os::Publication::Published);
  EXPECT_EQ(ReadFile(tmp / "final"), "new content");
  EXPECT_EQ(EntryNames(tmp.path()), std::vector<std::string>{"final"});
  // A missing file to publish is a failure, whichever way.
  for (const bool replace : {false, true}) {
    EXPECT_FALSE(os::publishFile(Join(dir, "missing"), Join(dir, "final"), replace).ok());
  }
  EXPECT_EQ(ReadFile(tmp / "final"), "new content");
}

TEST(OsIdentity, NamesOfOneFileAndOfTwo) {
  TempDir tmp;
  const std::string dir = Backslashed(tmp.path());
  WriteFile(tmp / "f", "x");
  WriteFile(tmp / "g", "x");
  lindqar::test::MakeDir(tmp / "sub");
  const os::Result<os::FileIdentity> f = os::entryIdentity(Join(dir, "f"));
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(os::entryIdentity(Join(dir, "sub\\..\\f")).valueOr(os::FileIdentity()), *f);
  EXPECT_NE(os::entryIdentity(Join(dir, "g")).valueOr(os::FileIdentity()), *f);
  std::error_code ec;
  fs::create_hard_link(tmp / "f", tmp / "hard", ec);
  if (!ec) {
    EXPECT_EQ(os::entryIdentity(Join(dir, "hard")).valueOr(os::FileIdentity()), *f);
  }
  fs::create_symlink(tmp / "f", tmp / "soft", ec);
  if (!ec) {
    EXPECT_EQ(os::entryIdentity(Join(dir, "soft")).valueOr(os::FileIdentity()), *f);  // the link is followed
  }
  // The identity of an open file is that of its entry.
  const os::Result<os::FileHandle> open = os::openFile(Join(dir, "f"), os::Access::Read, os::Creation::OpenExisting);
  ASSERT_TRUE(open.ok());
  EXPECT_EQ(os::fileIdentity(*open).valueOr(os::FileIdentity()), *f);
  EXPECT_TRUE(os::closeFile(*open).ok());
  EXPECT_FALSE(os::entryIdentity(Join(dir, "missing")).ok());
}

TEST(OsRemove, AFileOfOurOwnGoesWhateverItsBits) {
  TempDir tmp;
  const std::string dir = Backslashed(tmp.path());
  WriteFile(tmp / "locked", "ours");
  lindqar::test::SetReadOnly(tmp / "locked", true);
  lindqar::test::MakeDir(tmp / "folder");
  EXPECT_FALSE(os::removeFile(Join(dir, "locked")).ok());  // the Windows rule for others' files
  EXPECT_TRUE(os::removeCreatedFile(Join(dir, "locked")).ok());
  EXPECT_FALSE(PathExists(tmp / "locked"));
  EXPECT_FALSE(os::removeCreatedFile(Join(dir, "folder")).ok());
  EXPECT_FALSE(os::removeCreatedFile(Join(dir, "missing")).ok());
  EXPECT_TRUE(PathExists(tmp / "folder"));
}

TEST(OsSavedDirectory, ComesBackEvenToARemovedDirectory) {
  TempDir tmp;
  lindqar::test::MakeDir(tmp / "here");
  lindqar::test::MakeDir(tmp / "there");
  lindqar::test::ScopedCwd inHere(tmp / "here");
  const auto here = lindqar::test::CurrentDirectoryIdentity();
  os::Result<os::SavedDirectory> saved = os::saveCurrentDirectory();
  ASSERT_TRUE(saved.ok()) << saved.error();
  ASSERT_TRUE(os::setCurrentDirectory(Backslashed(tmp / "there")).ok());
  EXPECT_TRUE(os::returnToDirectory(*saved).ok());
  EXPECT_EQ(lindqar::test::CurrentDirectoryIdentity(), here);

  // Removed while we were elsewhere: a handle of the directory still finds it.
  if (here && lindqar::test::RemoveCurrentDirectory()) {
    ASSERT_TRUE(os::setCurrentDirectory(Backslashed(tmp / "there")).ok());
    EXPECT_TRUE(os::returnToDirectory(*saved).ok());
    EXPECT_EQ(lindqar::test::CurrentDirectoryIdentity(), here);
  }
  EXPECT_TRUE(os::releaseDirectory(*saved).ok());
  EXPECT_FALSE(os::returnToDirectory(*saved).ok());  // let go of: nothing to return to
}

TEST(OsRegularFiles, EntriesThatAreNoRegularFileAreRefusedAtOnce) {
  TempDir tmp;
  const lindqar::test::SpecialFiles special(tmp.path());
  ASSERT_FALSE(special.entries().empty());
  for (const lindqar::test::SpecialFile& file : special.entries()) {
    SCOPED_TRACE(file.label);
    // In a child with a deadline: an open of a FIFO without a writer used to wait for one.
    const lindqar::test::ChildEnd end = lindqar::test::RunWithDeadline(
        [&] {
          for (const os::Access access : {os::Access::Read, os::Access::Write}) {
            const os::Result<os::FileHandle> opened = os::openFile(file.path, access, os::Creation::OpenExisting);
            if (opened.ok()) {
              static_cast<void>(os::closeFile(*opened));
              return 1;
            }
            if (opened.error() == 0) return 2;
          }
          return 0;
        },
        std::chrono::seconds(20));
    ASSERT_TRUE(end.started);
    EXPECT_FALSE(end.timedOut);
    EXPECT_EQ(end.exitCode, 0);
  }
}

}  // namespace
