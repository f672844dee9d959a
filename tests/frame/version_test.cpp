// SPDX-License-Identifier: MIT
// The version: the generated header's macros and the loaded library's answer.
#include <lindqar/version.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The header is the project's version, in both spellings; a stale or hand-edited copy on
// the include path shows here.
TEST(Version, HeaderSpellsTheProjectVersion) {
  EXPECT_STREQ(LINDQAR_VERSION_STRING, LINDQAR_TEST_PROJECT_VERSION);
  EXPECT_EQ(std::to_string(LINDQAR_VERSION_MAJOR) + "." + std::to_string(LINDQAR_VERSION_MINOR) + "." +
                std::to_string(LINDQAR_VERSION_PATCH),
            LINDQAR_VERSION_STRING);
#if LINDQAR_VERSION_MAJOR != 7
  ADD_FAILURE() << "the macros do not work in #if";
#endif
}

TEST(Version, TheLoadedLibraryAnswersItsOwnVersion) {
  const char* version = lindqar::qevGetLibraryVersion();
  ASSERT_NE(version, nullptr);
  EXPECT_STREQ(version, LINDQAR_VERSION_STRING);
  EXPECT_EQ(version, lindqar::qevGetLibraryVersion()) << "one static text, not a new one per call";
}

}  // namespace
