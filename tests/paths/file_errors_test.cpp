// SPDX-License-Identifier: MIT
// The English sentences of the file-exception causes.
#include <lindqar/paths.h>

#include <gtest/gtest.h>

namespace {

// Pins the sentence GetCFileExceptionMsg gives for each cause number, then ties named
// CFileException causes to the same sentences. The table uses plain numbers, so renumbering a
// cause shows up as a failure. Causes 1 to 14 have their own text; 0 and values outside that
// range, negative or large, share one fallback.
TEST(FileExceptionMessage, OneSentencePerCause) {
  const struct {
    int cause;
    const char* message;
  } cases[] = {
      {1, "An unspecified error occurred."},
      {2, "The file could not be located."},
      {3, "All or part of the path is invalid."},
      {4, "The permitted number of open files was exceeded."},
      {5, "The file could not be accessed."},
      {6, "There was an attempt to use an invalid file handle."},
      {7, "The current working directory cannot be removed."},
      {8, "There are no more directory entries."},
      {9, "There was an error trying to set the file pointer."},
      {10, "There was a hardware error."},
      {11, "SHARE.EXE was not loaded, or a shared region was locked."},
      {12, "There was an attempt to lock a region that was already locked."},
      {13, "The disk is full."},
      {14, "The end of file was reached."},
      {0, "The file could not be opened."},
      {15, "The file could not be opened."},
      {-1, "The file could not be opened."},
      {1 << 30, "The file could not be opened."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cause);
    // Starts non-empty to show that the old text is replaced, not appended to.
    std::string message = "previous text";
    const std::string& result = GetCFileExceptionMsg(c.cause, message);
    EXPECT_EQ(message, c.message);
    // Compares addresses: the returned reference must be the caller's own string, not a copy or a
    // static buffer.
    EXPECT_EQ(&result, &message);
  }
}

// Goes through the enumerators instead of numbers: diskFull must reach the sentence of row 13 and
// fileNotFound that of row 2, while none gets the fallback.
TEST(FileExceptionMessage, CausesOfTheFileExceptionMatch) {
  std::string message;
  EXPECT_EQ(GetCFileExceptionMsg(CFileException::diskFull, message), "The disk is full.");
  EXPECT_EQ(GetCFileExceptionMsg(CFileException::fileNotFound, message), "The file could not be located.");
  EXPECT_EQ(GetCFileExceptionMsg(CFileException::none, message), "The file could not be opened.");
}

}  // namespace
