// SPDX-License-Identifier: MIT
// File copy on real files: sizes, refusals that must lose nothing, the same file under
// another name, entries that are no regular files, and real read and write failures in the
// middle of a copy.
#include <lindqar/paths.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/path_traits.h"
#include "tests/support/process.h"
#include "tests/support/real_faults.h"
#include "tests/support/separators.h"
#include "tests/support/special_files.h"
#include "tests/support/tree.h"

namespace {

namespace fs = std::filesystem;
using lindqar::qevCopyFile;
using lindqar::test::PathExists;
using lindqar::test::ReadFile;
using lindqar::test::TempDir;
using lindqar::test::WriteFile;

std::string Bytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// A directory whose entries the tests name relative to it.
class Copy : public ::testing::Test {
 protected:
  std::string Library(const std::string& relative) const { return lindqar::test::Backslashed(dir_ / relative); }
  std::string Native(const std::string& relative) const { return lindqar::test::SystemPath(dir_, relative); }
  int Run(const std::string& source, const std::string& destination, int overwrite) {
    return qevCopyFile(Library(source).c_str(), Library(destination).c_str(), overwrite);
  }
  TempDir dir_;
};

TEST_F(Copy, EverySizeComesOutByteIdentical) {
  // Around the historical 10240-byte block and around our own block of 256 KiB.
  for (const std::size_t size : {0u, 1u, 10239u, 10240u, 10241u, 20480u, 262143u, 262144u, 262145u, 3145735u}) {
    SCOPED_TRACE(size);
    const std::string content = Bytes(size, static_cast<unsigned>(size));
    const std::string name = std::to_string(size);
    WriteFile(Native(name + ".src"), content);
    EXPECT_EQ(Run(name + ".src", name + ".dst", 0), 1);
    EXPECT_EQ(ReadFile(Native(name + ".dst")), content);
  }
}

TEST_F(Copy, AnExistingDestinationIsNeverWrittenOver) {
  WriteFile(Native("src"), "new content");
  const struct {
    const char* label;
    bool readOnly;
    int overwrite;
    int result;
    const char* after;
  } cases[] = {
      {"present, flag 0", false, 0, 0, "old content"},
      {"present and read-only, flag 1", true, 1, 0, "old content"},
      {"present and read-only, flag 0", true, 0, 0, "old content"},
      {"present and writable, flag 1", false, 1, 1, "new content"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    WriteFile(Native("dst"), "old content");
    if (c.readOnly) lindqar::test::SetReadOnly(Native("dst"), true);
    EXPECT_EQ(Run("src", "dst", c.overwrite), c.result);
    EXPECT_EQ(ReadFile(Native("dst")), c.after);
    if (c.readOnly) lindqar::test::SetReadOnly(Native("dst"), false);
    fs::remove(Native("dst"));
  }
  EXPECT_EQ(ReadFile(Native("src")), "new content");
}

TEST_F(Copy, RefusalsLeaveEverythingAsItWas) {
  lindqar::test::MakeDir(Native("dir"));
  WriteFile(Native("dir\\inside"), "inside");
  WriteFile(Native("src"), "content");
  WriteFile(Native("kept"), "kept");
  const struct {
    const char* label;
    std::string source;
    std::string destination;
    int overwrite;
  } cases[] = {
      {"source missing", "missing", "new", 0},
      {"source missing, flag 1", "missing", "new", 1},
      // The source is opened before the old destination goes: nothing is lost.
      {"source missing, destination present, flag 1", "missing", "kept", 1},
      {"source is a directory", "dir", "new", 1},
      {"destination in a missing directory", "src", "nowhere\\new", 0},
      {"destination in a missing directory, flag 1", "src", "nowhere\\new", 1},
      {"destination is a directory", "src", "dir", 0},
      {"destination is a directory, flag 1", "src", "dir", 1},
      {"destination name of 10,000 characters", "src", std::string(10000, 'n'), 1},
      {"empty source", "", "new", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Run(c.source, c.destination, c.overwrite), 0);
    EXPECT_EQ(lindqar::test::EntryNames(dir_.path()), (std::vector<std::string>{"dir", "kept", "src"}));
    EXPECT_EQ(lindqar::test::EntryNames(Native("dir")), std::vector<std::string>{"inside"});
    EXPECT_EQ(ReadFile(Native("kept")), "kept");
    EXPECT_EQ(ReadFile(Native("src")), "content");
  }
  EXPECT_EQ(qevCopyFile("", "", 1), 0);
}

TEST_F(Copy, TheSameFileUnderAnyAliasIsNeverTouched) {
  lindqar::test::MakeDir(Native("sub"));
  const std::string content = Bytes(30000, 7);
  WriteFile(Native("f"), content);
  std::vector<std::string> aliases = {"f", ".\\f", "sub\\..\\f"};
  std::error_code ec;
  fs::create_hard_link(Native("f"), Native("hard"), ec);
  if (!ec) aliases.push_back("hard");
  fs::create_symlink(Native("f"), Native("soft"), ec);
  if (!ec) aliases.push_back("soft");
  if (lindqar::test::NamesIgnoreCase()) aliases.push_back("F");
  // Nothing is copied, whatever the flag: a copy of a file onto itself would have to empty
  // it first, and replacing the name with a new file would cut the aliases apart. The
  // result is 0 ("nothing was copied") with the flag too, as with the flag clear: the
  // caller learns that no second file was made.
  for (const std::string& alias : aliases) {
    for (const int overwrite : {0, 1}) {
      SCOPED_TRACE(alias + ", flag " + std::to_string(overwrite));
      EXPECT_EQ(Run("f", alias, overwrite), 0);
      EXPECT_EQ(ReadFile(Native("f")), content);
      if (alias == "hard") {
        EXPECT_TRUE(fs::equivalent(Native("f"), Native("hard")));
      }
      if (alias == "soft") {
        EXPECT_TRUE(fs::is_symlink(Native("soft")));
      }
      EXPECT_EQ(Run(alias, "f", overwrite), 0);
      EXPECT_EQ(ReadFile(Native("f")), content);
    }
  }
  std::vector<std::string> names = {"f", "sub"};
  if (std::find(aliases.begin(), aliases.end(), "hard") != aliases.end()) names.push_back("hard");
  if (std::find(aliases.begin(), aliases.end(), "soft") != aliases.end()) names.push_back("soft");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(lindqar::test::EntryNames(dir_.path()), names);
}

TEST_F(Copy, OnlyRegularFilesAreRead) {
  const lindqar::test::SpecialFiles special(dir_.path());
  ASSERT_FALSE(special.entries().empty());
  const std::string destination = Library("copy");
  for (const lindqar::test::SpecialFile& file : special.entries()) {
    SCOPED_TRACE(file.label);
    // In a child with a deadline: a FIFO used to hold the open for ever, and /dev/zero to
    // be copied until the disk was full (the size limit stops that early).
    const lindqar::test::ChildEnd end = lindqar::test::RunWithDeadline(
        [&] {
          try {
            return qevCopyFile(file.path.c_str(), destination.c_str(), 1);
          } catch (CFileException* e) {
            e->Delete();
            return 10;
          }
        },
        std::chrono::seconds(20),
        1 << 20);
    ASSERT_TRUE(end.started);
    EXPECT_FALSE(end.timedOut);
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_FALSE(PathExists(Native("copy")));
  }
}

TEST_F(Copy, OnlyAFileOrALinkIsReplaced) {
  WriteFile(Native("src"), "new content");
  WriteFile(Native("victim"), "the victim");
  // Entries that are no file, at the destination: never replaced, whatever the flag.
  const lindqar::test::SpecialFiles special(dir_.path());
  std::vector<std::pair<std::string, std::string>> noFiles;  // label, path
  for (const lindqar::test::SpecialFile& file : special.entries()) {
    std::error_code ec;
    // Links are replaced themselves (below). The system's own devices are left alone on
    // POSIX, where a fault would replace them; Windows names its devices and pipes only.
    const bool own = !file.name.empty() || lindqar::test::IsWindows();
    if (own && !fs::is_symlink(file.path, ec)) noFiles.emplace_back(file.label, file.path);
  }
  if (lindqar::test::MakeNullDevice(Native("null"))) noFiles.emplace_back("device node", Native("null"));
  for (const auto& [label, path] : noFiles) {
    const fs::file_type type = fs::symlink_status(path).type();
    for (const int overwrite : {0, 1}) {
      SCOPED_TRACE(label + ", flag " + std::to_string(overwrite));
      EXPECT_EQ(qevCopyFile(Library("src").c_str(), lindqar::test::Backslashed(path).c_str(), overwrite), 0);
      EXPECT_EQ(fs::symlink_status(path).type(), type);
    }
  }
  // A symbolic link: with the flag the link gives way to the copy, and its target is
  // never written; without it the link stays. A dangling link alike.
  std::error_code ec;
  for (const bool dangling : {false, true}) {
    for (const int overwrite : {0, 1}) {
      SCOPED_TRACE(std::string(dangling ? "dangling link" : "link to a file") + ", flag " + std::to_string(overwrite));
      fs::remove(Native("link"), ec);
      fs::create_symlink(Native(dangling ? "nowhere" : "victim"), Native("link"), ec);
      if (ec) GTEST_SKIP() << "no symbolic links here";
      EXPECT_EQ(Run("src", "link", overwrite), overwrite);
      EXPECT_EQ(fs::is_symlink(Native("link")), overwrite == 0);
      if (overwrite != 0) {
        EXPECT_EQ(ReadFile(Native("link")), "new content");
      }
      EXPECT_EQ(ReadFile(Native("victim")), "the victim");
      EXPECT_FALSE(PathExists(Native("nowhere")));
    }
  }
}

TEST_F(Copy, LeftoversOfAProcessNumberThatComesBackBlockNothing) {
  // In a fresh pid namespace the copy runs as process 1 every time, as in a container.
  if (lindqar::test::IsWindows()) GTEST_SKIP() << "no pid namespaces on Windows";
  const auto probe = lindqar::test::RunProgram("/usr/bin/unshare", {"-p", "-f", "--mount-proc", "true"});
  if (!probe || probe->exitCode != 0) GTEST_SKIP() << "no fresh pid namespace here (unshare, as root)";
  WriteFile(Native("src"), "new content");
  lindqar::test::MakeDir(Native("d"));
  std::vector<std::string> names;
  for (int i = 0; i < 100; ++i) {
    names.push_back(".lindqar-1-" + std::to_string(i) + ".tmp");
    WriteFile(Native("d\\" + names.back()), "leftover");
  }
  const std::string worker = lindqar::test::PathToStart(LINDQAR_FILE_WORKER_PATH);
  const auto copy = lindqar::test::RunProgram(
      "/usr/bin/unshare", {"-p", "-f", "--mount-proc", worker, "copy", Library("src"), Library("d\\new"), "0"});
  ASSERT_TRUE(copy.has_value());
  EXPECT_EQ(copy->out.rfind("result 1\n", 0), 0u) << copy->out << copy->err;
  EXPECT_EQ(ReadFile(Native("d\\new")), "new content");
  names.push_back("new");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(lindqar::test::EntryNames(Native("d")), names);
}

TEST(CopyFile, AwkwardNamesOnBothSides) {
  TempDir dir;
  for (const std::string& name : lindqar::test::AwkwardFileNames()) {
    SCOPED_TRACE(name);
    lindqar::test::WriteFile(dir / name, name);
    EXPECT_EQ(qevCopyFile((dir.path() + "\\" + name).c_str(), (dir.path() + "\\" + name + " copy").c_str(), 0), 1);
    EXPECT_EQ(ReadFile(dir / (name + " copy")), name);
  }
}

// Exit codes of the child in the write-failure test.
enum ChildResult { kThrownAndRemoved = 0, kNoThrow = 1, kPartialLeft = 2, kWrongCause = 3, kSourceHurt = 4 };

TEST_F(Copy, AWriteFailureRemovesThePartialCopyAndReachesTheCaller) {
  const std::string content = Bytes(3 << 20, 3);
  WriteFile(Native("big"), content);
  const std::string source = Library("big");
  const std::string destination = Library("copy");
  const std::string nativeDestination = Native("copy");
  // The child may write 256 KiB per file: the copy fails as on a full disk, for real.
  const auto result = lindqar::test::RunWithFileSizeLimit(256 << 10, [&] {
    try {
      qevCopyFile(source.c_str(), destination.c_str(), 0);
      return kNoThrow;
    } catch (CFileException* e) {
      std::string message;
      GetCFileExceptionMsg(e->m_cause, message);
      const bool diskFull = e->m_cause == CFileException::diskFull && message == "The disk is full." &&
                            e->m_strFileName == destination.c_str();
      e->Delete();
      if (PathExists(nativeDestination)) return kPartialLeft;
      if (!diskFull) return kWrongCause;
      return kThrownAndRemoved;
    }
  });
  if (!result) GTEST_SKIP() << "no file-size limit for a child process on this system";
  EXPECT_EQ(*result, kThrownAndRemoved);
  EXPECT_FALSE(PathExists(nativeDestination));
  EXPECT_EQ(ReadFile(Native("big")), content);
}

TEST_F(Copy, AFailedCopyKeepsTheOldDestinationWhole) {
  const std::string content = Bytes(3 << 20, 5);
  const std::string old = Bytes(100000, 6);
  WriteFile(Native("big"), content);
  WriteFile(Native("copy"), old);
  const std::string source = Library("big");
  const std::string destination = Library("copy");

  // A source whose reads fail, under the overwrite flag: the old file must survive.
  const auto unreadable = lindqar::test::UnreadableFile();
  if (unreadable) {
    bool thrown = false;
    try {
      qevCopyFile(unreadable->c_str(), destination.c_str(), 1);
    } catch (CFileException* e) {
      thrown = true;
      e->Delete();
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(ReadFile(Native("copy")), old);
    EXPECT_EQ(lindqar::test::EntryNames(dir_.path()), (std::vector<std::string>{"big", "copy"}));
  }

  // A full disk half-way through, under the flag: the old file stays too.
  const auto result = lindqar::test::RunWithFileSizeLimit(1 << 20, [&] {
    try {
      qevCopyFile(source.c_str(), destination.c_str(), 1);
      return kNoThrow;
    } catch (CFileException* e) {
      const bool diskFull = e->m_cause == CFileException::diskFull && e->m_strFileName == destination.c_str();
      e->Delete();
      return diskFull ? kThrownAndRemoved : kWrongCause;
    }
  });
  if (!result) GTEST_SKIP() << "no file-size limit for a child process on this system";
  EXPECT_EQ(*result, kThrownAndRemoved);
  EXPECT_EQ(ReadFile(Native("copy")), old);
  EXPECT_EQ(ReadFile(Native("big")), content);
  // Nothing else is left: no temporary file, no partial copy.
  EXPECT_EQ(lindqar::test::EntryNames(dir_.path()), (std::vector<std::string>{"big", "copy"}));
}

TEST_F(Copy, AReadOnlyCreationMask) {
  const lindqar::test::ScopedCreationMask mask(0222);
  if (!mask.applies()) GTEST_SKIP() << "no file-creation mask on this system";
  const std::string content = Bytes(3 << 20, 8);
  WriteFile(Native("big"), content);
  // The copy comes out read-only, as every new file does under this mask.
  EXPECT_EQ(Run("big", "copy", 0), 1);
  EXPECT_EQ(ReadFile(Native("copy")), content);
  lindqar::test::SetReadOnly(Native("copy"), false);
  fs::remove(Native("copy"));
  // A failed copy still takes away what it wrote, though that came out read-only.
  const std::string source = Library("big");
  const std::string destination = Library("copy");
  const auto result = lindqar::test::RunWithFileSizeLimit(1 << 20, [&] {
    try {
      qevCopyFile(source.c_str(), destination.c_str(), 0);
      return kNoThrow;
    } catch (CFileException* e) {
      e->Delete();
      return kThrownAndRemoved;
    }
  });
  if (!result) GTEST_SKIP() << "no file-size limit for a child process on this system";
  EXPECT_EQ(*result, kThrownAndRemoved);
  EXPECT_EQ(lindqar::test::EntryNames(dir_.path()), std::vector<std::string>{"big"});
}

TEST_F(Copy, AReadFailureRemovesThePartialCopyAndReachesTheCaller) {
  const auto unreadable = lindqar::test::UnreadableFile();
  if (!unreadable) GTEST_SKIP() << "no file here whose reads fail";
  CFileException* caught = nullptr;
  try {
    qevCopyFile(unreadable->c_str(), Library("copy").c_str(), 0);
  } catch (CFileException* e) {
    caught = e;
  }
  ASSERT_NE(caught, nullptr);
  EXPECT_EQ(caught->m_strFileName, unreadable->c_str());
  caught->Delete();
  EXPECT_FALSE(PathExists(Native("copy")));
}

}  // namespace
