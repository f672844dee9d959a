// SPDX-License-Identifier: MIT
// The hand-over of library path text to the operating system.
#include <lindqar/paths.h>

#include <gtest/gtest.h>

#include "tests/support/fixtures.h"

namespace {

// The system's own separator where the library writes a backslash; nothing else changes.
std::string WithSystemSeparators(std::string text) {
  for (char& c : text) {
    if (c == '\\') c = lindqar::test::Separator();
  }
  return text;
}

TEST(NativePath, BackslashesBecomeTheSystemSeparator) {
  for (const char* path : {"", "C:\\data\\x.cns", "\\\\server\\share\\", "a/b\\c", "no separator"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(lindqar::qevGetNativePath(path).str(), WithSystemSeparators(path));
  }
}

TEST(NativePath, OpensWhatTheLibraryBuilt) {
  lindqar::test::TempDir dir;
  lindqar::test::MakeDir(dir / "sub");
  lindqar::test::WriteFile(dir / "sub" + lindqar::test::Separator() + "f.txt", "content");
  CString path = dir.path().c_str();
  lindqar::qevDnpath(path, "sub");
  lindqar::qevDnpath(path, "f.txt");
  EXPECT_EQ(lindqar::test::ReadFile(lindqar::qevGetNativePath(path).str()), "content");
}

}  // namespace
