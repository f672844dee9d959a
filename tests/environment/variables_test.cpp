// SPDX-License-Identifier: MIT
// Environment reads, and the install root and platform name cached from them.
#include <lindqar/environment.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/environment/fresh_process.h"
#include "tests/support/fixtures.h"

namespace {

using lindqar::test::InFreshProcess;
using lindqar::test::ScopedEnv;

// Handed to ScopedEnv and to both overloads of qevGetEnv, so the name that is set and the name
// that is read cannot drift apart.
constexpr const char* kVariable = "LINDQAR_TEST_VARIABLE";

// Each row is read through the C string overload and the std::string one, so the two must agree.
// Unset and set-but-empty both come back as an empty string, so a caller cannot tell them apart
// from the result.
TEST(GetEnv, ReturnsTheValueExactlyAsStored) {
  struct Case {
    const char* name;
    std::optional<std::string> value;
    std::string expected;
  } cases[] = {
      {"unset", std::nullopt, ""},
      {"set empty reads as unset", std::string(), ""},
      {"plain", std::string("C:\\inst"), "C:\\inst"},
      {"blanks around and a trailing backslash", std::string("  C:/a b\\ \t"), "  C:/a b\\ \t"},
      {"references are not expanded", std::string("%HOME%\\$X"), "%HOME%\\$X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv env(kVariable, c.value);
    EXPECT_EQ(lindqar::qevGetEnv(kVariable), c.expected);
    EXPECT_EQ(lindqar::qevGetEnv(std::string(kVariable)), c.expected);
  }
}

TEST(GetEnv, NullAndEmptyNamesGiveEmpty) {
  // The cast makes the null a const char*, so this line covers the pointer overload and the last
  // one the std::string overload.
  EXPECT_EQ(lindqar::qevGetEnv(static_cast<const char*>(nullptr)), "");
  EXPECT_EQ(lindqar::qevGetEnv(""), "");
  EXPECT_EQ(lindqar::qevGetEnv(std::string()), "");
}

// The value is cached for the life of the process, so this needs a fresh one, and the blocks
// depend on their order: two reads that cache nothing, one that fixes the value, two that can no
// longer change it.
TEST(InstallRoot, IsReadAgainWhileUnsetThenFixedByTheFirstValue) {
  InFreshProcess([] {
    {
      ScopedEnv home("ZAV_HOME", std::nullopt);
      EXPECT_EQ(lindqar::qevGetZAV_HOME().str(), "");
    }
    {
      // An empty value does not settle the cache either; otherwise the next block would still read
      // "".
      ScopedEnv home("ZAV_HOME", std::string());
      EXPECT_EQ(lindqar::qevGetZAV_HOME().str(), "");
    }
    {
      // Taken as it stands: slashes, blanks and a trailing backslash included.
      ScopedEnv home("ZAV_HOME", std::string(" C:/inst\\ "));
      EXPECT_EQ(lindqar::qevGetZAV_HOME().str(), " C:/inst\\ ");
    }
    {
      ScopedEnv home("ZAV_HOME", std::string("D:\\other"));
      EXPECT_EQ(lindqar::qevGetZAV_HOME().str(), " C:/inst\\ ");
    }
    // Removing the variable does not clear the cached root.
    ScopedEnv home("ZAV_HOME", std::nullopt);
    EXPECT_EQ(lindqar::qevGetZAV_HOME().str(), " C:/inst\\ ");
  });
}

TEST(PlatformName, IsCachedIndependentlyOfTheInstallRoot) {
  InFreshProcess([] {
    // The platform is unset while the root is read and cached below. If one flag covered both
    // values, the empty platform name would be fixed there and "win32" would not be picked up in
    // the next block.
    ScopedEnv platform("ZAV_PLATFORM", std::nullopt);
    {
      ScopedEnv home("ZAV_HOME", std::string("C:\\inst"));
      EXPECT_EQ(lindqar::qevGetZAV_HOME().str(), "C:\\inst");
      EXPECT_EQ(lindqar::qevGetZAV_PLATFORM().str(), "");
    }
    {
      ScopedEnv name("ZAV_PLATFORM", std::string("win32"));
      EXPECT_EQ(lindqar::qevGetZAV_PLATFORM().str(), "win32");
    }
    {
      // Both variables change at once, and both getters keep their first non-empty value.
      ScopedEnv name("ZAV_PLATFORM", std::string("x64"));
      ScopedEnv home("ZAV_HOME", std::string("D:\\else"));
      EXPECT_EQ(lindqar::qevGetZAV_PLATFORM().str(), "win32");
      EXPECT_EQ(lindqar::qevGetZAV_HOME().str(), "C:\\inst");
    }
  });
}

}  // namespace
