// SPDX-License-Identifier: MIT
// File-system queries and directories on real temporary trees. Library paths are written
// with backslashes, as hosts write them; the system's own form only builds the fixtures.
#include <lindqar/paths.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/paths/reference_paths.h"
#include "tests/support/fixtures.h"
#include "tests/support/path_traits.h"
#include "tests/support/real_faults.h"
#include "tests/support/separators.h"
#include "tests/support/tree.h"

namespace {

namespace fs = std::filesystem;
using lindqar::test::Backslashed;
using lindqar::test::EntryNames;
using lindqar::test::MakeDir;
using lindqar::test::PathExists;
using lindqar::test::ReadFile;
using lindqar::test::SystemPath;
using lindqar::test::TempDir;
using lindqar::test::WriteFile;

// A tree with a file, a read-only file and a subdirectory.
class Tree : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(SystemPath(dir_, "file.txt"), "text");
    WriteFile(SystemPath(dir_, "readonly.txt"), "kept");
    lindqar::test::SetReadOnly(SystemPath(dir_, "readonly.txt"), true);
    MakeDir(SystemPath(dir_, "sub"));
  }
  TempDir dir_;
};

// ---- existence and attributes ----------------------------------------------------------

TEST_F(Tree, ExistenceOfFilesAndDirectories) {
  const struct {
    const char* label;
    std::string path;
    int directory;
    int entry;
  } cases[] = {
      {"directory", Backslashed(dir_ / "sub"), 1, 1},
      {"directory with backslash", Backslashed(dir_ / "sub\\"), 1, 1},
      {"file", Backslashed(dir_ / "file.txt"), 0, 1},
      {"read-only file", Backslashed(dir_ / "readonly.txt"), 0, 1},
      {"missing", Backslashed(dir_ / "missing"), 0, 0},
      {"in a missing directory", Backslashed(dir_ / "missing\\x"), 0, 0},
      {"below a file", Backslashed(dir_ / "file.txt\\x"), 0, 0},
      {"root", lindqar::test::ExistingRoot(), 1, 1},
      {"empty", "", 0, 0},
      {"10,000 characters", Backslashed(dir_ / std::string(10000, 'x')), 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(lindqar::qevDirectoryExists(c.path.c_str()), c.directory);
    EXPECT_EQ(lindqar::qevFileExists(c.path.c_str()), c.entry);
  }
}

TEST_F(Tree, RelativePathsStartAtTheCurrentDirectory) {
  lindqar::test::ScopedCwd cwd(dir_.path());
  EXPECT_EQ(lindqar::qevFileExists("file.txt"), 1);
  EXPECT_EQ(lindqar::qevDirectoryExists("sub"), 1);
  EXPECT_EQ(lindqar::qevDirectoryExists(".\\sub\\..\\sub"), 1);
}

TEST_F(Tree, AttributeByte) {
  WriteFile(SystemPath(dir_, ".profile"), "p");
  const unsigned hidden = lindqar::test::DotNamesAreHidden() ? 0x02u : 0x00u;
  const struct {
    const char* label;
    std::string path;
    unsigned set;
    unsigned clear;
  } cases[] = {
      {"read-only file", Backslashed(dir_ / "readonly.txt"), 0x21, 0x10},
      {"file", Backslashed(dir_ / "file.txt"), 0x20, 0x13},
      {"directory", Backslashed(dir_ / "sub"), 0x10, 0x23},
      // Hidden by its leading dot where the system says so, else an ordinary file.
      {"dot name", Backslashed(dir_ / ".profile"), 0x20u | hidden, 0x13u & ~hidden},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    unsigned char attribute = 0;
    ASSERT_EQ(lindqar::qevGetFileAttribute(c.path.c_str(), attribute), 1);
    EXPECT_EQ(attribute & c.set, c.set);
    EXPECT_EQ(attribute & c.clear, 0);
  }
  unsigned char untouched = 0xA5;
  EXPECT_EQ(lindqar::qevGetFileAttribute(Backslashed(dir_ / "missing").c_str(), untouched), 0);
  EXPECT_EQ(untouched, 0xA5);
  EXPECT_EQ(lindqar::qevGetFileAttribute("", untouched), 0);
  EXPECT_EQ(untouched, 0xA5);
}

TEST(AwkwardNames, ExistDeleteAndCreateLikeAnyOther) {
  TempDir dir;
  for (const std::string& name : lindqar::test::AwkwardFileNames()) {
    SCOPED_TRACE(name);
    WriteFile(SystemPath(dir, name), "x");
    EXPECT_EQ(lindqar::qevFileExists(Backslashed(dir / name).c_str()), 1);
    EXPECT_EQ(lindqar::qevDeleteFile(Backslashed(dir / name).c_str()), 1);
    EXPECT_FALSE(PathExists(SystemPath(dir, name)));
    EXPECT_EQ(lindqar::qevCreateDir(Backslashed(dir / name)), 1);
    EXPECT_EQ(lindqar::qevDirectoryExists(Backslashed(dir / name).c_str()), 1);
    EXPECT_EQ(lindqar::qevCreatePath(Backslashed(dir / name) + "\\inner"), 1);
    EXPECT_TRUE(PathExists(SystemPath(dir, name + "\\inner")));
  }
}

// ---- the writability probe -------------------------------------------------------------

TEST(ReadOnlyFileSystem, AWritableDirectoryLeavesNoProbeBehind) {
  TempDir dir;
  for (const std::string& directory : {dir.path(), dir.path() + "\\"}) {
    SCOPED_TRACE(directory);
    EXPECT_EQ(lindqar::qevIsReadOnlyFileSystem(directory.c_str()), 0);
    EXPECT_TRUE(EntryNames(dir.path()).empty());
  }
}

TEST(ReadOnlyFileSystem, ATakenProbeNameIsNeverTouched) {
  const struct {
    const char* label;
    bool directory;
    bool readOnly;
  } cases[] = {{"writable file", false, false}, {"read-only file", false, true}, {"directory", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir probeDir;
    const std::string probe = SystemPath(probeDir, "qoxxtest.999");
    if (c.directory) {
      MakeDir(probe);
    } else {
      WriteFile(probe, "somebody's data");
      if (c.readOnly) lindqar::test::SetReadOnly(probe, true);
    }
    EXPECT_EQ(lindqar::qevIsReadOnlyFileSystem(probeDir.path().c_str()), 0);
    EXPECT_EQ(EntryNames(probeDir.path()), std::vector<std::string>{"qoxxtest.999"});
    if (!c.directory) {
      EXPECT_EQ(ReadFile(probe), "somebody's data");
    }
  }
}

TEST(ReadOnlyFileSystem, AReadOnlyCreationMaskLeavesNoProbeAndAnswersRight) {
  const lindqar::test::ScopedCreationMask mask(0222);
  if (!mask.applies()) GTEST_SKIP() << "no file-creation mask on this system";
  // Every probe comes out read-only; the library deletes its own probe all the same.
  TempDir dir;
  EXPECT_EQ(lindqar::qevIsReadOnlyFileSystem(dir.path().c_str()), 0);
  EXPECT_TRUE(EntryNames(dir.path()).empty());
  // With the fixed name taken, the probe under a unique name is cleaned up too.
  WriteFile(SystemPath(dir, "qoxxtest.999"), "somebody's data");
  EXPECT_EQ(lindqar::qevIsReadOnlyFileSystem(dir.path().c_str()), 0);
  EXPECT_EQ(EntryNames(dir.path()), std::vector<std::string>{"qoxxtest.999"});
  EXPECT_EQ(ReadFile(SystemPath(dir, "qoxxtest.999")), "somebody's data");
}

TEST(ReadOnlyFileSystem, MissingOrUnwritableDirectoriesAreReadOnly) {
  TempDir dir;
  EXPECT_EQ(lindqar::qevIsReadOnlyFileSystem(Backslashed(dir / "missing").c_str()), 1);
  EXPECT_EQ(lindqar::qevIsReadOnlyFileSystem(Backslashed(dir / std::string(10000, 'x')).c_str()), 1);
  WriteFile(SystemPath(dir, "file"), "x");
  EXPECT_EQ(lindqar::qevIsReadOnlyFileSystem(Backslashed(dir / "file").c_str()), 1);
  EXPECT_EQ(EntryNames(dir.path()), std::vector<std::string>{"file"});
}

TEST(ReadOnlyFileSystem, AReadOnlyDirectory) {
  TempDir dir;
  MakeDir(SystemPath(dir, "locked"));
  lindqar::test::SetReadOnly(SystemPath(dir, "locked"), true);
  // Read-only where the directory refuses the probe (POSIX, not root); writable as root
  // and on Windows, whose read-only attribute of a directory refuses nothing.
  EXPECT_EQ(lindqar::qevIsReadOnlyFileSystem(Backslashed(dir / "locked").c_str()),
            lindqar::test::ReadOnlyDirectoryRefusesFiles() ? 1 : 0);
  lindqar::test::SetReadOnly(SystemPath(dir, "locked"), false);
  EXPECT_TRUE(EntryNames(SystemPath(dir, "locked")).empty());
}

TEST(ReadOnlyFileSystem, ADirectoryNobodyCanWrite) {
  const auto unwritable = lindqar::test::UnwritableDirectory();
  if (!unwritable) GTEST_SKIP() << "no directory here refuses an administrator";
  EXPECT_EQ(lindqar::qevIsReadOnlyFileSystem(unwritable->c_str()), 1);
}

TEST(ReadOnlyFileSystem, ConcurrentProbesAllAnswerRight) {
  TempDir dir;
  constexpr int kThreads = 8;
  constexpr int kProbes = 200;
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kProbes; ++i) {
        if (lindqar::qevIsReadOnlyFileSystem(dir.path().c_str()) != 0) ++wrong;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_TRUE(EntryNames(dir.path()).empty());
}

// ---- directories -----------------------------------------------------------------------

TEST_F(Tree, CreateDirMakesOneLevel) {
  const struct {
    const char* label;
    std::string path;
    int result;
    std::string created;  // native path that must exist afterwards, if any
  } cases[] = {
      {"trailing backslash", Backslashed(dir_ / "a\\"), 1, SystemPath(dir_, "a")},
      {"plain", Backslashed(dir_ / "b"), 1, SystemPath(dir_, "b")},
      {"existing directory", Backslashed(dir_ / "sub"), 1, SystemPath(dir_, "sub")},
      {"existing file", Backslashed(dir_ / "file.txt"), 0, ""},
      {"parent missing", Backslashed(dir_ / "x\\y"), 0, ""},
      {"empty", "", 0, ""},
      {"name too long", Backslashed(dir_ / std::string(10000, 'n')), 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(lindqar::qevCreateDir(c.path), c.result);
    if (!c.created.empty()) {
      EXPECT_TRUE(fs::is_directory(c.created));
    }
  }
  EXPECT_FALSE(PathExists(SystemPath(dir_, "x")));
  EXPECT_EQ(ReadFile(SystemPath(dir_, "file.txt")), "text");
}

TEST_F(Tree, CreatePathMakesEveryMissingLevel) {
  EXPECT_EQ(lindqar::qevCreatePath(Backslashed(dir_ / "sub\\b\\c")), 1);
  EXPECT_TRUE(fs::is_directory(SystemPath(dir_, "sub\\b\\c")));
  EXPECT_EQ(lindqar::qevCreatePath(Backslashed(dir_ / "d\\e\\f\\")), 1);
  EXPECT_TRUE(fs::is_directory(SystemPath(dir_, "d\\e\\f")));
  EXPECT_EQ(lindqar::qevCreatePath(Backslashed(dir_ / "sub")), 1);
  EXPECT_EQ(lindqar::qevCreatePath(lindqar::test::ExistingRoot()), 1);
}

TEST_F(Tree, CreatePathStopsAtTheFirstFailure) {
  const struct {
    const char* label;
    std::string path;
    std::string absent;
  } cases[] = {
      {"a file in the way", Backslashed(dir_ / "file.txt\\c"), SystemPath(dir_, "file.txt\\c")},
      {"slashes are one name", dir_.path() + "\\s1/s2", SystemPath(dir_, "s1")},
      {"a name too long", Backslashed(dir_ / std::string(300, 'n')) + "\\c", ""},
      {"thousands of levels below a file",
       Backslashed(dir_ / "file.txt\\" +
                   [] {
                     std::string deep;
                     for (int i = 0; i < 2500; ++i) deep += "a\\";
                     return deep;
                   }()),
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(lindqar::qevCreatePath(c.path), 0);
    if (!c.absent.empty()) {
      EXPECT_FALSE(PathExists(c.absent));
    }
  }
  EXPECT_EQ(EntryNames(dir_.path()), (std::vector<std::string>{"file.txt", "readonly.txt", "sub"}));
}

TEST(CreatePath, RootsAndRelativePaths) {
  TempDir dir;
  lindqar::test::ScopedCwd cwd(dir.path());
  // Roots answer without touching the disk: no "C:" appears here on any system.
  EXPECT_EQ(lindqar::qevCreatePath("C:"), 1);
  EXPECT_EQ(lindqar::qevCreatePath("C:\\"), 1);
  EXPECT_EQ(lindqar::qevCreatePath("\\"), 1);
  EXPECT_EQ(lindqar::qevCreatePath(""), 1);
  EXPECT_TRUE(EntryNames(dir.path()).empty());
  EXPECT_EQ(lindqar::qevCreatePath("r1\\r2"), 1);
  EXPECT_TRUE(fs::is_directory(SystemPath(dir, "r1\\r2")));
  EXPECT_EQ(lindqar::qevCreatePath("one/name"), 0);  // "one" is missing and slashes do not split
}

// Every entry below `directory`, as paths relative to it, sorted. Each directory is read in
// full before its subdirectories, so that a deep tree holds one directory open at a time.
std::vector<std::string> TreeEntries(const std::string& directory, const std::string& prefix = "") {
  std::vector<std::string> entries;
  for (const std::string& name : EntryNames(directory)) {
    entries.push_back(prefix + name);
    const std::string below = directory + lindqar::test::Separator() + name;
    if (fs::is_directory(below)) {
      for (std::string& deeper : TreeEntries(below, prefix + name + "/")) entries.push_back(std::move(deeper));
    }
  }
  return entries;
}

std::string Levels(const std::string& level, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += level;
  return out;
}

// Long and awkward paths create what the first form (a copy of every missing ancestor at
// once) created, level for level, with the same answer. Each runs in one of two like trees
// whose paths have the same length, one for each form.
TEST(CreatePath, LongPathsCreateWhatTheQuadraticFormCreated) {
  const struct {
    const char* label;
    std::string path;
  } cases[] = {
      {"plain", "new\\a\\b"},
      {"trailing backslashes", "new\\a\\b\\\\"},
      {"doubled backslashes", "new\\\\a\\\\\\b"},
      {"an existing directory", "sub\\"},
      {"below an existing directory", "sub\\x\\y"},
      {"below a file", "file.txt\\x"},
      {"slashes are part of a name", "x/y\\z"},
      {"a name too long", std::string(300, 'n') + "\\c"},
      {"long names", Levels(std::string(200, 'q') + "\\", 30)},
      {"more levels than the system takes", Levels("level_dir\\", 600)},
      {"eight thousand levels below a file", "file.txt\\" + Levels("a\\", 8000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir base;
    for (const char* tree : {"m", "r"}) {
      MakeDir(SystemPath(base, tree));
      WriteFile(SystemPath(base, std::string(tree) + "\\file.txt"), "text");
      MakeDir(SystemPath(base, std::string(tree) + "\\sub"));
    }
    // The case's own text follows the tree's as written: its slashes stay.
    EXPECT_EQ(lindqar::qevCreatePath(Backslashed(base / "m") + "\\" + c.path),
              lindqar::test::RefCreatePath(Backslashed(base / "r") + "\\" + c.path));
    EXPECT_EQ(TreeEntries(SystemPath(base, "m")), TreeEntries(SystemPath(base, "r")));
  }
}

// The paths of the report, at their full size: the levels the system can take are made,
// the first it cannot take ends the walk, and nothing is made below a file.
TEST_F(Tree, CreatePathOfAMegabyteStopsWhereTheSystemStops) {
  const std::string deep = Backslashed(dir_ / "deep") + Levels("\\a", 60000);
  EXPECT_EQ(lindqar::qevCreatePath(deep), 0);
  EXPECT_TRUE(fs::is_directory(SystemPath(dir_, "deep\\a\\a")));

  const std::string underFile = Backslashed(dir_ / "file.txt") + Levels("\\" + std::string(250, 'b'), 4000);
  ASSERT_GE(underFile.size(), 1000000u);
  EXPECT_EQ(lindqar::qevCreatePath(underFile), 0);
  EXPECT_EQ(EntryNames(dir_.path()), (std::vector<std::string>{"deep", "file.txt", "readonly.txt", "sub"}));
  EXPECT_EQ(ReadFile(SystemPath(dir_, "file.txt")), "text");
}

// A path longer than any system takes names nothing, not even the entry its first characters
// name (Wine reads the length of such a path modulo 65536: this one would be the file).
TEST_F(Tree, APathLongerThanAnySystemTakesNamesNothing) {
  const std::string file = Backslashed(dir_ / "file.txt") + "\\" + std::string(65535, 'x');
  const std::string sub = Backslashed(dir_ / "sub") + "\\" + std::string(65535, 'x');
  unsigned char attribute = 0;
  EXPECT_EQ(lindqar::qevFileExists(file.c_str()), 0);
  EXPECT_EQ(lindqar::qevGetFileAttribute(file.c_str(), attribute), 0);
  EXPECT_EQ(lindqar::qevDeleteFile(file.c_str()), 0);
  EXPECT_EQ(lindqar::qevDirectoryExists(sub.c_str()), 0);
  EXPECT_EQ(lindqar::qevCreateDir(sub), 0);
  EXPECT_EQ(ReadFile(SystemPath(dir_, "file.txt")), "text");
  EXPECT_EQ(EntryNames(dir_.path()), (std::vector<std::string>{"file.txt", "readonly.txt", "sub"}));
}

// ---- deletion --------------------------------------------------------------------------

TEST_F(Tree, DeleteFileRemovesWritableFilesOnly) {
  const struct {
    const char* label;
    std::string path;
    int result;
  } cases[] = {
      {"missing", Backslashed(dir_ / "missing"), 0},
      {"read-only", Backslashed(dir_ / "readonly.txt"), 0},
      {"directory", Backslashed(dir_ / "sub"), 0},
      {"empty", "", 0},
      {"10,000 characters", Backslashed(dir_ / std::string(10000, 'x')), 0},
      {"writable", Backslashed(dir_ / "file.txt"), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(lindqar::qevDeleteFile(c.path.c_str()), c.result);
  }
  EXPECT_EQ(EntryNames(dir_.path()), (std::vector<std::string>{"readonly.txt", "sub"}));
  EXPECT_EQ(ReadFile(SystemPath(dir_, "readonly.txt")), "kept");
}

// ---- current directory -----------------------------------------------------------------

// Creates nested directories under `base` so that the whole path has exactly `length`
// characters; returns it in the system's form.
std::string DirectoryOfLength(const std::string& base, std::size_t length) {
  std::string path = base;
  while (path.size() < length) {
    const std::size_t room = length - path.size() - 1;  // one for the separator
    // Leave no remainder too short for a name of its own.
    std::size_t piece = std::min<std::size_t>(room, 200);
    if (room > 200 && room - piece < 2) piece -= 2;
    path += lindqar::test::Separator() + std::string(piece, 'd');
    MakeDir(path);
  }
  return path;
}

TEST(CurrentDirectory, StringAndBufferForms) {
  TempDir dir;
  lindqar::test::ScopedCwd cwd(dir.path());
  const std::string expected = fs::current_path().string();
  CString current = "old";
  lindqar::qevGetCWD(current);
  EXPECT_EQ(current.str(), expected);
  char buffer[512];
  std::memset(buffer, 'x', sizeof buffer);
  lindqar::qevGetCWD(buffer);
  EXPECT_STREQ(buffer, expected.c_str());
  lindqar::qevGetCWD(static_cast<char*>(nullptr));
}

TEST(CurrentDirectory, TheBufferFormNeverWritesPast512Bytes) {
  if (!lindqar::test::LongCurrentDirectoryAllowed()) GTEST_SKIP() << "the current directory cannot be that long here";
  TempDir dir;
  const std::string base = fs::canonical(dir.path()).string();
  for (const std::size_t length : {511u, 512u, 4000u}) {
    SCOPED_TRACE(length);
    const std::string path = DirectoryOfLength(base, length);
    ASSERT_EQ(path.size(), length);
    lindqar::test::ScopedCwd cwd(path);
    char buffer[600];
    std::memset(buffer, 'x', sizeof buffer);
    lindqar::qevGetCWD(buffer);
    // 511 characters and the terminator fit; anything longer leaves "".
    EXPECT_EQ(std::string(buffer), length < 512 ? path : "");
    EXPECT_EQ(std::string(buffer + 512, buffer + 600), std::string(88, 'x'));
    CString full;
    lindqar::qevGetCWD(full);
    EXPECT_EQ(full.str(), path);
  }
}

}  // namespace
