// SPDX-License-Identifier: MIT
// The OS layer's services for files that survive kills, races and odd entries: new files
// that take their final name only when complete, telling two names of one file, removing a file of our own
// whatever its permission bits, coming back to a saved current directory, and opening
// regular files only. Paths are handed over with backslashes, as the library holds them.
#include "os/os.h"

#include <lindqar/platform.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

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
using lindqar::test::Join;
using lindqar::test::PathExists;
using lindqar::test::ReadFile;
using lindqar::test::TempDir;
using lindqar::test::WriteFile;

// A new file for `destination` holding `content`, finished: ready to publish.
os::NewFile FinishedNewFile(const std::string& destination, const std::string& content) {
  os::Result<os::NewFile> made = os::createNewFile(destination);
  EXPECT_TRUE(made.ok()) << made.error();
  if (!made) return os::NewFile();
  os::NewFile file = *std::move(made);
  EXPECT_TRUE(os::writeFile(file.file, content.data(), content.size()).ok());
  EXPECT_TRUE(os::finishNewFile(file).ok());
  return file;
}

TEST(OsNewFile, WithoutReplaceATakenNameIsNeverTouched) {
  TempDir tmp;
  const std::string final = Join(Backslashed(tmp.path()), "final");
  os::NewFile first = FinishedNewFile(final, "complete");
  const os::Result<os::Publication> published = os::publishNewFile(first, false);
  ASSERT_TRUE(published.ok()) << published.error();
  EXPECT_EQ(*published, os::Publication::Published);
  EXPECT_TRUE(os::discardNewFile(first).ok());
  EXPECT_EQ(ReadFile(tmp / "final"), "complete");
  EXPECT_EQ(EntryNames(tmp.path()), std::vector<std::string>{"final"});

  os::NewFile second = FinishedNewFile(final, "another copy");
  const os::Result<os::Publication> taken = os::publishNewFile(second, false);
  ASSERT_TRUE(taken.ok()) << taken.error();
  EXPECT_EQ(*taken, os::Publication::NameTaken);
  EXPECT_TRUE(os::discardNewFile(second).ok());
  EXPECT_EQ(ReadFile(tmp / "final"), "complete");
  EXPECT_EQ(EntryNames(tmp.path()), std::vector<std::string>{"final"});  // nothing else left
}

TEST(OsNewFile, WithReplaceTheOldFileGivesWayWhole) {
  TempDir tmp;
  WriteFile(tmp / "final", "old");
  os::NewFile file = FinishedNewFile(Join(Backslashed(tmp.path()), "final"), "new content");
  EXPECT_EQ(ReadFile(tmp / "final"), "old");  // untouched until published
  const os::Result<os::Publication> published = os::publishNewFile(file, true);
  ASSERT_TRUE(published.ok()) << published.error();
  EXPECT_EQ(*published, os::Publication::Published);
  EXPECT_TRUE(os::discardNewFile(file).ok());
  EXPECT_EQ(ReadFile(tmp / "final"), "new content");
  EXPECT_EQ(EntryNames(tmp.path()), std::vector<std::string>{"final"});
}

TEST(OsNewFile, DiscardedUnpublishedLeavesNothing) {
  TempDir tmp;
  for (const bool finished : {false, true}) {
    SCOPED_TRACE(finished ? "finished" : "still open");
    os::Result<os::NewFile> made = os::createNewFile(Join(Backslashed(tmp.path()), "final"));
    ASSERT_TRUE(made.ok()) << made.error();
    EXPECT_TRUE(os::writeFile(made->file, "abc", 3).ok());
    if (finished) {
      EXPECT_TRUE(os::finishNewFile(*made).ok());
    }
    EXPECT_TRUE(os::discardNewFile(*made).ok());
    EXPECT_TRUE(EntryNames(tmp.path()).empty());
  }
  // A directory that is not there has no room for a new file.
  EXPECT_FALSE(os::createNewFile(Join(Backslashed(tmp.path()), "missing\\final")).ok());
}

TEST(OsNewFile, AnEntryThatIsNoFileIsNeverReplaced) {
  TempDir tmp;
  const std::string fifo = lindqar::test::SystemPath(tmp, "fifo");
  if (!lindqar::test::MakeFifo(fifo)) GTEST_SKIP() << "no FIFO on this system";
  const std::string final = Join(Backslashed(tmp.path()), "fifo");
  // Already there: no new file is made for it.
  EXPECT_FALSE(os::createNewFile(final).ok());
  // There by the time of the publication: whichever way, nothing moves.
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replace" : "no replace");
    fs::remove(fifo);
    os::NewFile file = FinishedNewFile(final, "content");
    ASSERT_TRUE(lindqar::test::MakeFifo(fifo));
    const os::Result<os::Publication> published = os::publishNewFile(file, replace);
    ASSERT_TRUE(published.ok()) << published.error();
    EXPECT_EQ(*published, replace ? os::Publication::NotAFile : os::Publication::NameTaken);
    EXPECT_TRUE(os::discardNewFile(file).ok());
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(EntryNames(tmp.path()), std::vector<std::string>{"fifo"});
  }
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
