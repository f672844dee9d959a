// The process-wide objects: empty at load, and one working-directory list behind both accessors.
#include <lindqar/frame.h>
#include <lindqar/identity.h>

#include <gtest/gtest.h>

namespace {

TEST(Frame, ObjectsAreEmptyAfterLoad) {
  EXPECT_TRUE(lindqar::g_slWdir.IsEmpty());
  EXPECT_TRUE(lindqar::g_versionPrefix.IsEmpty());
  EXPECT_TRUE(lindqar::g_strEmptyString.IsEmpty());
  EXPECT_TRUE(lindqar::g_strEmptySTDString.empty());
  EXPECT_TRUE(lindqar::CDoredudUserId::GetUsers().IsEmpty());
}

TEST(Frame, BothAccessorsReturnTheWorkingDirectoryListItself) {
  CStringList& a = lindqar::qevGetWdirs();
  CStringList& b = lindqar::qevGetWdir();
  EXPECT_EQ(&a, &lindqar::g_slWdir);
  EXPECT_EQ(&b, &lindqar::g_slWdir);
  a.AddTail("C:\\work");
  ASSERT_EQ(b.GetCount(), 1);
  EXPECT_STREQ(b.GetHead(), "C:\\work");
  lindqar::g_slWdir.RemoveAll();
}

}  // namespace
