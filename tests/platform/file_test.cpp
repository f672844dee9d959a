// SPDX-License-Identifier: MIT
// CFile on real temporary files: open modes, read, write, length, close, status and removal.
#include <lindqar/platform.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/fixtures.h"

namespace {

using lindqar::test::PathExists;
using lindqar::test::ReadFile;
using lindqar::test::TempDir;
using lindqar::test::WriteFile;

// Bits of CFileStatus::m_attribute, used as masks by the status test.
constexpr BYTE kReadOnly = 0x01;
constexpr BYTE kDirectory = 0x10;

TEST(CFile, CreateWriteThenReadBack) {
  TempDir dir;
  const std::string path = dir / "data.bin";
  std::string content(70000, '\0');
  // The pattern repeats every 251 bytes and runs through the values 0 to 250, so it holds zero
  // bytes and line ends that text handling would damage. A 4096-byte block is no multiple of 251,
  // so a lost or repeated block shifts the pattern and shows.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 31 % 251);

  CFile out;
  ASSERT_TRUE(out.Open(path.c_str(), 4097));  // create and write
  EXPECT_NE(out.m_hFile, CFile::hFileNull);
  out.Write(content.data(), static_cast<UINT>(content.size()));
  // Writing nothing must leave the length alone, which the next check confirms.
  out.Write("", 0);
  EXPECT_EQ(out.GetLength(), content.size());
  out.Close();
  EXPECT_EQ(out.m_hFile, CFile::hFileNull);
  out.Close();  // closing twice is harmless
  EXPECT_EQ(ReadFile(path), content);

  CFile in;
  ASSERT_TRUE(in.Open(path.c_str(), CFile::modeRead));
  EXPECT_STREQ(in.GetFilePath(), path.c_str());
  EXPECT_EQ(in.GetLength(), content.size());
  std::string back;
  char buffer[4096];
  // Read returns the number of bytes delivered, and 0 ends the loop. Only that many are appended,
  // because a short last block leaves older bytes in the rest of the buffer.
  for (UINT got; (got = in.Read(buffer, sizeof buffer)) > 0;) back.append(buffer, got);
  EXPECT_EQ(back, content);
  EXPECT_EQ(in.Read(buffer, sizeof buffer), 0u);  // at the end: count 0, no throw
  in.Close();
}

TEST(CFile, CreateTruncatesAndOpenFailsWithoutThrowing) {
  TempDir dir;
  const std::string path = dir / "old.txt";
  WriteFile(path, "previous content");

  CFile file;
  // Opened with the create flag alone: the old content is dropped by the opening itself, before
  // anything is written.
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate));  // 4096: create (truncate)
  EXPECT_EQ(file.GetLength(), 0u);
  file.Close();
  EXPECT_EQ(ReadFile(path), "");

  struct Case {
    const char* name;
    std::string path;
    UINT mode;
    // The expected m_cause, or -1 where the row only asks for some cause other than none.
    int cause;
  };
  const Case cases[] = {
      {"missing file", dir / "missing.txt", CFile::modeRead, CFileException::fileNotFound},
      {"missing folder",
       (dir / "nowhere") + lindqar::test::Separator() + "x.txt",
       CFile::modeCreate | CFile::modeWrite,
       -1},
      {"a directory", dir.path(), CFile::modeRead, -1},
      {"empty name", "", CFile::modeRead, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFile f;
    CFileException error;
    // A failed Open reports through its return value and the error record. It must leave the
    // handle at hFileNull and record the name exactly as passed, even when that name is empty.
    EXPECT_FALSE(f.Open(c.path.c_str(), c.mode, &error));
    EXPECT_EQ(f.m_hFile, CFile::hFileNull);
    EXPECT_NE(error.m_cause, CFileException::none);
    if (c.cause >= 0) {
      EXPECT_EQ(error.m_cause, c.cause);
    }
    EXPECT_STREQ(error.m_strFileName, c.path.c_str());
    EXPECT_FALSE(f.Open(c.path.c_str(), c.mode));  // no error record: still no throw
  }
  // The create flag applies to the file and does not make missing folders.
  EXPECT_FALSE(PathExists(dir / "nowhere"));
}

TEST(CFile, ThrowingConstructorAndClosedFileThrowFileException) {
  TempDir dir;
  const std::string missing = dir / "missing.txt";
  try {
    // The constructor has no return value to report with, so a failed opening throws, with the
    // same cause and file name that Open puts in its record.
    CFile file(missing.c_str(), CFile::modeRead);
    ADD_FAILURE() << "opened a missing file";
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
    EXPECT_STREQ(e->m_strFileName, missing.c_str());
    e->Delete();
  }

  // Default construction opens nothing, so the calls below have no file to work on. Read must
  // throw here, because a count of 0 would look like the end of a file.
  CFile closed;
  char buffer[4];
  try {
    closed.Read(buffer, sizeof buffer);
    ADD_FAILURE() << "read from a closed file";
  } catch (CException* e) {
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CFileException)));
    e->Delete();
  }
  try {
    closed.Write("x", 1);
    ADD_FAILURE() << "wrote to a closed file";
  } catch (CFileException* e) {
    e->Delete();
  }
}

TEST(CFile, GetStatusReportsExistenceAttributesAndSize) {
  TempDir dir;
  const std::string file = dir / "status.txt";
  WriteFile(file, "12345");

  // The same record is passed to each call, so every successful GetStatus has to overwrite what
  // the one before left there.
  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus(file.c_str(), status));
  EXPECT_EQ(status.m_size, 5u);
  // A plain writable file has neither bit set. Other attribute bits are masked out, so they do not
  // matter here.
  EXPECT_EQ(status.m_attribute & (kReadOnly | kDirectory), 0);

  ASSERT_TRUE(CFile::GetStatus(dir.path().c_str(), status));
  EXPECT_NE(status.m_attribute & kDirectory, 0);

  lindqar::test::SetReadOnly(file, true);
  ASSERT_TRUE(CFile::GetStatus(file.c_str(), status));
  EXPECT_NE(status.m_attribute & kReadOnly, 0);

  for (const std::string& absent :
       {dir / "missing", (dir / "missing") + lindqar::test::Separator() + "deeper", std::string()}) {
    SCOPED_TRACE(absent);
    // The name may be missing itself, lie below a missing folder or be empty; each gives false and
    // no exception.
    EXPECT_FALSE(CFile::GetStatus(absent.c_str(), status));
  }
  EXPECT_FALSE(CFile::GetStatus(nullptr, status));
}

TEST(CFile, RemoveDeletesAndRefusesReadOnlyFiles) {
  TempDir dir;
  const std::string file = dir / "gone.txt";
  WriteFile(file, "x");
  CFile::Remove(file.c_str());
  EXPECT_FALSE(PathExists(file));

  const std::string locked = dir / "locked.txt";
  WriteFile(locked, "keep me");
  lindqar::test::SetReadOnly(locked, true);
  // A read-only file is refused, whoever asks: nothing is deleted.
  for (const std::string& refused : {locked, file, dir.path()}) {
    // Three reasons to refuse: the read-only file, the file already removed above, and a
    // directory. Each must throw with a cause and the name that was passed.
    SCOPED_TRACE(refused);
    try {
      CFile::Remove(refused.c_str());
      ADD_FAILURE() << "removed";
    } catch (CFileException* e) {
      EXPECT_NE(e->m_cause, CFileException::none);
      EXPECT_STREQ(e->m_strFileName, refused.c_str());
      e->Delete();
    }
  }
  // Checks the content as well as the presence, so a refusal that had emptied the file would be
  // noticed.
  EXPECT_EQ(ReadFile(locked), "keep me");
  EXPECT_TRUE(PathExists(dir.path()));
}

}  // namespace
