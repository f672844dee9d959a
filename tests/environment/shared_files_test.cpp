// SPDX-License-Identifier: MIT
// Shared data files on a real tree: where each copy mode finds, copies, or refuses a file.
#include <lindqar/environment.h>
#include <lindqar/frame.h>
#include <lindqar/paths.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>

#include "tests/environment/fresh_process.h"
#include "tests/environment/search_path_fixture.h"
#include "tests/support/fixtures.h"
#include "tests/support/process.h"
#include "tests/support/real_faults.h"
#include "tests/support/separators.h"
#include "tests/support/special_files.h"

namespace {

using lindqar::test::Backslashed;
using lindqar::test::InFreshProcess;
using lindqar::test::MakeDir;
using lindqar::test::PathExists;
using lindqar::test::ReadFile;
using lindqar::test::ScopedCwd;
using lindqar::test::ScopedEnv;
using lindqar::test::SetReadOnly;
using lindqar::test::TempDir;
using lindqar::test::WriteFile;

constexpr const char* kName = "data.tab";
constexpr const char* kContent = "shared data\n";

// The same path with every slash a backslash and every backslash a slash.
std::string OtherSeparators(std::string path) {
  for (char& c : path) {
    if (c == '/') {
      c = '\\';
    } else if (c == '\\') {
      c = '/';
    }
  }
  return path;
}

std::string Cwd() {
  CString cwd;
  lindqar::qevGetCWD(cwd);
  return cwd.str();
}

// An installation in a temporary tree: the caller's directory d, the working directories
// w1 (empty, writable, first in the list) and w2 (where the file lies, directly or in
// w2\omra), and the directory the process runs in. Fills g_slWdir with w1 and w2.
struct Tree {
  Tree() {
    for (const std::string& dir : {given, w1, w2 + "/omra", cwd}) MakeDir(dir);
    lindqar::g_slWdir.RemoveAll();
    lindqar::qevGetWdirs().AddTail(Backslashed(w1).c_str());
    lindqar::qevGetWdirs().AddTail(Backslashed(w2).c_str());
  }
  TempDir root;
  const std::string given = root / "d", w1 = root / "w1", w2 = root / "w2", cwd = root / "cwd";
};

class SharedFiles : public lindqar::test::SearchPathTest {
 protected:
  Tree tree_;
  const std::string& given_ = tree_.given;
  const std::string& w1_ = tree_.w1;
  const std::string& w2_ = tree_.w2;
  const std::string& cwd_ = tree_.cwd;
};

enum class Source { None, Direct, ReadOnly, Shared };
enum class Outcome { Empty, Found, InGivenDir, InFirstWritable };

struct ModeCase {
  unsigned int mode;
  Source source;
  bool withDirectory;
  int result;
  Outcome path;
};

// Every row of the mode table, for a file found directly in a working directory (writable
// or read-only) and for one from the shared folder.
const ModeCase kModeCases[] = {
    {0, Source::Direct, true, 1, Outcome::Found},
    {0, Source::Shared, true, 1, Outcome::Found},
    {0, Source::Shared, false, 1, Outcome::Found},
    {1, Source::Direct, true, 1, Outcome::Found},
    {1, Source::ReadOnly, true, 1, Outcome::Found},
    {1, Source::Shared, true, 1, Outcome::InGivenDir},
    {1, Source::Shared, false, 0, Outcome::Found},
    {2, Source::Direct, true, 1, Outcome::InFirstWritable},
    {2, Source::Direct, false, 1, Outcome::InFirstWritable},
    {2, Source::Shared, false, 1, Outcome::InFirstWritable},
    {17, Source::Direct, true, 0, Outcome::Found},
    {17, Source::ReadOnly, true, 1, Outcome::InGivenDir},
    {17, Source::Shared, true, 1, Outcome::InGivenDir},
    {17, Source::ReadOnly, false, 0, Outcome::Found},
    {18, Source::Direct, true, 0, Outcome::Found},
    {18, Source::ReadOnly, true, 1, Outcome::InFirstWritable},
    {18, Source::Shared, false, 1, Outcome::InFirstWritable},
    {33, Source::Direct, true, 1, Outcome::InGivenDir},
    {33, Source::Shared, true, 1, Outcome::InGivenDir},
    {33, Source::Direct, false, 0, Outcome::Found},
    {34, Source::Direct, true, 1, Outcome::Found},
    {34, Source::ReadOnly, true, 1, Outcome::Found},
    {34, Source::Shared, true, 1, Outcome::InFirstWritable},
    // Outside the table: no copy; a file from the shared folder gives 0.
    {5, Source::Direct, true, 1, Outcome::Found},
    {5, Source::ReadOnly, true, 1, Outcome::Found},
    {5, Source::Shared, true, 0, Outcome::Found},
    {3, Source::Shared, true, 0, Outcome::Found},
    {17u | 0x100u, Source::ReadOnly, true, 1, Outcome::Found},  // no bit of the mode is read alone
    {0xFFFFFFFFu, Source::Shared, true, 0, Outcome::Found},
    // Nothing found: 0 and an empty path, whatever the mode.
    {0, Source::None, true, 0, Outcome::Empty},
    {2, Source::None, false, 0, Outcome::Empty},
    {33, Source::None, true, 0, Outcome::Empty},
};

TEST_F(SharedFiles, EveryModeOfTheTable) {
  for (const ModeCase& c : kModeCases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " source " + std::to_string(static_cast<int>(c.source)) +
                 (c.withDirectory ? " with directory" : " without directory"));
    const Tree tree;  // a tree of its own for each case, so that no copy is seen twice
    const std::string &given = tree.given, &w1 = tree.w1, &w2 = tree.w2, &cwd = tree.cwd;

    const std::string source = c.source == Source::Shared ? w2 + "/omra/" + kName : w2 + "/" + kName;
    if (c.source != Source::None) WriteFile(source, kContent);
    if (c.source == Source::ReadOnly) SetReadOnly(source, true);

    const std::string found =
        c.source == Source::Shared ? Backslashed(w2) + "\\omra\\" + kName : Backslashed(w2) + "\\" + kName;
    std::string expected, copy;
    switch (c.path) {
      case Outcome::Empty: break;
      case Outcome::Found: expected = found; break;
      case Outcome::InGivenDir:
        expected = given + "\\" + kName;
        copy = given + "/" + kName;
        break;
      case Outcome::InFirstWritable:
        expected = Backslashed(w1) + "\\" + kName;
        copy = w1 + "/" + kName;
        break;
    }

    ScopedCwd inCwd(cwd);
    const std::string before = Cwd();
    CString path("stale");
    EXPECT_EQ(lindqar::qevFindCopyOmraFile(kName, c.mode, c.withDirectory ? given.c_str() : nullptr, path), c.result);
    EXPECT_EQ(path.str(), expected);
    EXPECT_EQ(Cwd(), before);
    // A copy where one was made, and no stray file anywhere else.
    for (const std::string& place : {given + "/" + kName, w1 + "/" + kName, cwd + "/" + kName}) {
      EXPECT_EQ(PathExists(place), place == copy) << place;
    }
    if (!copy.empty()) {
      EXPECT_EQ(ReadFile(copy), std::optional<std::string>(kContent));
    }
    if (c.source != Source::None) {
      EXPECT_EQ(ReadFile(source), std::optional<std::string>(kContent));
    }
  }
}

TEST_F(SharedFiles, AnEmptyDirectoryCountsAsNone) {
  WriteFile(w2_ + "/omra/" + kName, kContent);
  ScopedCwd inCwd(cwd_);
  CString path;
  EXPECT_EQ(lindqar::qevFindCopyOmraFile(kName, 1, "", path), 0);
  EXPECT_EQ(path.str(), Backslashed(w2_) + "\\omra\\" + kName);
  EXPECT_FALSE(PathExists(cwd_ + "/" + kName));
}

TEST_F(SharedFiles, TheSharedFolderIsSoughtUnderTheVersionPrefix) {
  MakeDir(w2_ + "/rel7/omra");
  WriteFile(w2_ + "/rel7/omra/" + kName, kContent);
  WriteFile(w2_ + "/omra/" + kName, "without the prefix");
  lindqar::qevSetVersionPrefix("rel7");
  CString path;
  EXPECT_EQ(lindqar::qevFindCopyOmraFile(kName, 0, nullptr, path), 1);
  EXPECT_EQ(path.str(), Backslashed(w2_) + "\\rel7\\omra\\" + kName);
  // The copy goes to the given directory itself, without the prefix.
  EXPECT_EQ(lindqar::qevFindCopyOmraFile(kName, 1, given_.c_str(), path), 1);
  EXPECT_EQ(path.str(), given_ + "\\" + kName);
  EXPECT_EQ(ReadFile(given_ + "/" + kName), std::optional<std::string>(kContent));
}

TEST_F(SharedFiles, ARefusedCopyLeavesBothFilesAsTheyWere) {
  // The prefix hides w1's own file from the search, but not from the copy into w1.
  MakeDir(w2_ + "/rel7");
  WriteFile(w2_ + "/rel7/" + kName, kContent);
  WriteFile(w1_ + "/" + kName, "older copy");
  lindqar::qevSetVersionPrefix("rel7");
  CString path;
  EXPECT_EQ(lindqar::qevFindCopyOmraFile(kName, 2, nullptr, path), 0);
  EXPECT_EQ(path.str(), Backslashed(w2_) + "\\rel7\\" + kName);
  EXPECT_EQ(ReadFile(w1_ + "/" + kName), std::optional<std::string>("older copy"));
  EXPECT_EQ(ReadFile(w2_ + "/rel7/" + kName), std::optional<std::string>(kContent));
}

TEST_F(SharedFiles, NamesWithSubFoldersAreSoughtAndCopiedAsGiven) {
  MakeDir(w2_ + "/omra/sub");
  WriteFile(w2_ + "/omra/sub/" + kName, kContent);
  MakeDir(given_ + "/sub");
  const std::string name = std::string("sub\\") + kName;
  CString path;
  EXPECT_EQ(lindqar::qevFindCopyOmraFile(name.c_str(), 1, given_.c_str(), path), 1);
  EXPECT_EQ(path.str(), given_ + "\\" + name);
  EXPECT_EQ(ReadFile(given_ + "/sub/" + kName), std::optional<std::string>(kContent));
}

TEST_F(SharedFiles, TheGivenDirectoryIsSearchedFirst) {
  WriteFile(given_ + "/" + kName, "given");
  WriteFile(w2_ + "/" + kName, kContent);
  ScopedCwd inCwd(cwd_);
  std::string inGiven;
  {
    ScopedCwd there(given_);
    inGiven = Cwd() + "\\" + kName;
  }
  CString path;
  EXPECT_EQ(lindqar::qevFindCopyOmraFile(kName, 0, given_.c_str(), path), 1);
  EXPECT_EQ(path.str(), inGiven);
  // Without a directory the current directory is not tried.
  WriteFile(cwd_ + "/" + kName, "cwd");
  EXPECT_EQ(lindqar::qevFindCopyOmraFile(kName, 0, nullptr, path), 1);
  EXPECT_EQ(path.str(), Backslashed(w2_) + "\\" + kName);
}

TEST_F(SharedFiles, TheFoundFileIsItsOwnDestinationOnlyWhenWrittenAlike) {
  WriteFile(given_ + "/" + kName, kContent);
  ScopedCwd inGiven(given_);
  const std::string system = Cwd();  // the directory as the system writes it
  const std::string found = system + "\\" + kName;
  struct Case {
    const char* name;
    std::string directory;
    int result;
    std::string path;
  } cases[] = {
      {"as the system writes it", system, 1, found},
      {"with a trailing backslash", system + "\\", 1, found},
      // Another spelling of the same place: the copy finds its destination taken.
      {"relative", ".", 0, found},
      {"the other separator", OtherSeparators(system), 0, found},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CString path;
    EXPECT_EQ(lindqar::qevFindCopyOmraFile(kName, 33, c.directory.c_str(), path), c.result);
    EXPECT_EQ(path.str(), c.path);
    EXPECT_EQ(ReadFile(given_ + "/" + kName), std::optional<std::string>(kContent));
  }
}

TEST_F(SharedFiles, AMissingGivenDirectorySearchesTheCurrentOneAndCannotTakeACopy) {
  WriteFile(cwd_ + "/" + kName, kContent);
  ScopedCwd inCwd(cwd_);
  const std::string found = Cwd() + "\\" + kName;
  const std::string missing = root_ / "missing";
  CString path;
  EXPECT_EQ(lindqar::qevFindCopyOmraFile(kName, 0, missing.c_str(), path), 1);
  EXPECT_EQ(path.str(), found);
  EXPECT_EQ(lindqar::qevFindCopyOmraFile(kName, 33, missing.c_str(), path), 0);
  EXPECT_EQ(path.str(), found);
  EXPECT_FALSE(PathExists(missing));
  EXPECT_EQ(Cwd() + "\\" + kName, found);
}

TEST_F(SharedFiles, WithNoWritableWorkingDirectoryTheCopyTakesTheBareName) {
  WriteFile(given_ + "/" + kName, kContent);
  lindqar::g_slWdir.RemoveAll();
  lindqar::qevGetWdirs().AddTail(Backslashed(root_ / "missing").c_str());
  ScopedCwd inCwd(cwd_);
  CString path;
  EXPECT_EQ(lindqar::qevFindCopyOmraFile(kName, 2, given_.c_str(), path), 1);
  EXPECT_EQ(path.str(), kName);
  // In the directory the process was in, not the given one.
  EXPECT_EQ(ReadFile(cwd_ + "/" + kName), std::optional<std::string>(kContent));
}

TEST(SharedFilesInstall, TheStandardFolderIsNoCopyTarget) {
  InFreshProcess([] {
    TempDir root;
    const std::string inst = root / "inst", cwd = root / "cwd";
    MakeDir(inst + "/standard/omra");
    MakeDir(cwd);
    WriteFile(inst + "/standard/omra/" + kName, kContent);
    ScopedEnv home("ZAV_HOME", Backslashed(inst));
    lindqar::qevGetWdirs().AddTail((Backslashed(inst) + "\\standard").c_str());
    ScopedCwd inCwd(cwd);
    CString path;
    EXPECT_EQ(lindqar::qevFindCopyOmraFile(kName, 34, nullptr, path), 1);
    EXPECT_EQ(path.str(), kName);
    EXPECT_EQ(ReadFile(cwd + "/" + kName), std::optional<std::string>(kContent));
    EXPECT_FALSE(PathExists(inst + "/standard/" + kName));
  });
}

TEST_F(SharedFiles, AFailedCopyThrowsWithTheCurrentDirectoryRestored) {
  const std::optional<std::string> unreadable = lindqar::test::UnreadableFile();
  if (!unreadable) GTEST_SKIP() << "no file on this system fails to read";
  const std::size_t cut = unreadable->find_last_of("/\\");
  const std::string folder = unreadable->substr(0, cut), name = unreadable->substr(cut + 1);
  lindqar::g_slWdir.RemoveAll();
  lindqar::qevGetWdirs().AddTail(folder.c_str());
  ScopedCwd inCwd(cwd_);
  const std::string before = Cwd();
  CString path;
  bool thrown = false;
  try {
    lindqar::qevFindCopyOmraFile(name.c_str(), 33, given_.c_str(), path);
  } catch (CFileException* e) {
    thrown = true;
    e->Delete();
  }
  EXPECT_TRUE(thrown);
  EXPECT_EQ(Cwd(), before);
  EXPECT_EQ(path.str(), folder + "\\" + name);
  EXPECT_FALSE(PathExists(given_ + "/" + name));
}

// ---- entries that are no files, and a current directory that is hard to come back to ----

TEST_F(SharedFiles, AnEntryThatIsNoRegularFileIsNeverCopied) {
  const lindqar::test::SpecialFiles special(w2_ + "/omra");
  ScopedCwd inCwd(cwd_);
  for (const lindqar::test::SpecialFile& file : special.entries()) {
    if (file.name.empty()) continue;  // only what lies in the shared folder is found there
    SCOPED_TRACE(file.label);
    const std::string found = Backslashed(w2_) + "\\omra\\" + file.name;
    // In a child with a deadline and a size limit: a FIFO used to hold the fetch for ever,
    // and /dev/zero to be copied until the disk was full.
    const lindqar::test::ChildEnd end = lindqar::test::RunWithDeadline(
        [&] {
          CString path;
          int result = -1;
          try {
            result = lindqar::qevFindCopyOmraFile(file.name.c_str(), 1, given_.c_str(), path);
          } catch (CFileException* e) {
            e->Delete();
            return 10;
          }
          if (result != 0) return 11;
          return path.str() == found ? 0 : 12;
        },
        std::chrono::seconds(20),
        1 << 20);
    ASSERT_TRUE(end.started);
    EXPECT_FALSE(end.timedOut);
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_FALSE(PathExists(given_ + "/" + file.name));
  }
}

TEST_F(SharedFiles, ARemovedCurrentDirectoryComesBack) {
  WriteFile(given_ + "/" + kName, kContent);
  std::string inGiven;
  {
    ScopedCwd there(given_);
    inGiven = Cwd() + "\\" + kName;
  }
  const std::string gone = root_ / "gone";
  MakeDir(gone);
  ScopedCwd inGone(gone);
  const std::optional<std::string> before = lindqar::test::CurrentDirectoryIdentity();
  if (!before || !lindqar::test::RemoveCurrentDirectory()) {
    GTEST_SKIP() << "this system does not remove a current directory";
  }
  CString path;
  EXPECT_EQ(lindqar::qevFindCopyOmraFile(kName, 0, given_.c_str(), path), 1);
  EXPECT_EQ(path.str(), inGiven);
  // Still in the removed directory: the next relative write is not the given directory's.
  EXPECT_EQ(lindqar::test::CurrentDirectoryIdentity(), before);
  std::ofstream("marker") << "x";
  EXPECT_FALSE(PathExists(given_ + "/marker"));
}

// Exit codes of the child in the test of a current directory that cannot be saved.
enum UnsavedResult { kStayed = 0, kNotFound = 1, kWrongPath = 2, kMoved = 3 };

TEST_F(SharedFiles, ACurrentDirectoryThatCannotBeSavedIsNeverLeft) {
  WriteFile(given_ + "/" + kName, "given");
  WriteFile(w2_ + "/" + kName, kContent);
  ScopedCwd inCwd(cwd_);
  const std::optional<std::string> before = lindqar::test::CurrentDirectoryIdentity();
  const std::string inWdir = Backslashed(w2_) + "\\" + kName;
  // No file handle is left to save the directory with: the search runs where the process
  // is, without the given directory's step, rather than risk leaving it there.
  const auto result = lindqar::test::RunWithoutFreeFileHandles([&] {
    CString path;
    if (lindqar::qevFindCopyOmraFile(kName, 0, given_.c_str(), path) != 1) return kNotFound;
    if (lindqar::test::CurrentDirectoryIdentity() != before) return kMoved;
    return path.str() == inWdir ? kStayed : kWrongPath;
  });
  if (!result) GTEST_SKIP() << "no limit of open files for a child process on this system";
  EXPECT_EQ(*result, kStayed);
}

}  // namespace
