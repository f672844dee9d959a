// File copy on real files: sizes, refusals that must lose nothing, and real read and
// write failures in the middle of a copy.
#include <lindqar/paths.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/fault_injection.h"
#include "support/fixtures.h"
#include "support/path_traits.h"
#include "support/separators.h"
#include "support/tree.h"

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

TEST_F(Copy, SourceAndDestinationTheSameFile) {
  lindqar::test::MakeDir(Native("sub"));
  const std::string content = Bytes(30000, 7);
  WriteFile(Native("f"), content);
  for (const char* other : {"f", ".\\f", "sub\\..\\f"}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(Run("f", other, 0), 0);
    EXPECT_EQ(ReadFile(Native("f")), content);
  }
  // With the flag the copy may go through (POSIX reads on from the open source) or be
  // refused (Windows cannot remove an open file); either way the content survives.
  for (const char* other : {"f", "sub\\..\\f"}) {
    SCOPED_TRACE(other);
    Run("f", other, 1);
    EXPECT_EQ(ReadFile(Native("f")), content);
  }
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
