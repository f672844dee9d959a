// SPDX-License-Identifier: MIT
// The process-wide objects: empty at load, one working-directory list behind both accessors,
// and user identity records still alive at unload left to their host.
#include <lindqar/frame.h>
#include <lindqar/identity.h>

#include <gtest/gtest.h>

#include <cstdlib>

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

// A record its host never deletes. Were unloading to delete the records still listed, this
// destructor would end the process with 3 instead of the exit code it was given.
class KeptRecord : public lindqar::CDoredudUserId {
 public:
  ~KeptRecord() override { std::_Exit(3); }
};

KeptRecord* g_kept = nullptr;  // keeps the record reachable for leak checkers

TEST(Frame, ARecordAliveAtUnloadStaysAllocated) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        g_kept = new KeptRecord();
        std::exit(lindqar::CDoredudUserId::GetUsers().GetCount() == 1 ? 0 : 1);
      },
      testing::ExitedWithCode(0),
      "");
}

}  // namespace
