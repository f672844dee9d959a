// SPDX-License-Identifier: MIT
// The module entry, as a host that loads the library by hand and looks a function up by its
// plain name sees it (Windows).
#include <lindqar/frame.h>

#include <gtest/gtest.h>

#include "tests/support/fixtures.h"
#include "tests/support/module_copy.h"

namespace {

TEST(Module, ACopyLoadsAnswersByThePlainNameAndUnloads) {
  // This program's own list is not the copy's: the copy starts with its own, empty one.
  lindqar::g_slWdir.AddTail("C:\\work");
  lindqar::test::TempDir dir;
  const auto copy = lindqar::test::LoadLibraryCopy(dir.path(), CFileException::diskFull);
  lindqar::g_slWdir.RemoveAll();
  if (!copy) GTEST_SKIP() << "the library is no DLL here (POSIX, or a static build)";
  EXPECT_TRUE(copy->loaded);
  EXPECT_TRUE(copy->plainExport);
  EXPECT_EQ(copy->message, "The disk is full.");
  EXPECT_TRUE(copy->ownEmptyWorkingDirs);
  EXPECT_TRUE(copy->unloaded);
}

}  // namespace
