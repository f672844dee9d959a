// SPDX-License-Identifier: MIT
// Version comparison field by field by value, null and huge fields included.
#include <lindqar/strings.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using lindqar::qevCompareVersions;

TEST(Versions, FieldByFieldByValue) {
  struct Case {
    const char* first;
    const char* second;
    int result;
  };
  const Case cases[] = {
      {"1.2.3", "1.2.3", 0},
      {"1.2.3", "1.2.4", -1},
      {"1.10", "1.9", 1},
      {"2.0", "1.9", 1},
      // The difference of the first differing field, not just its sign.
      {"7.9.2", "7.9.10", -8},
      {"2007.9", "7.9", 2000},
      // Agreeing on all shared fields: the difference of the field counts.
      {"1.0", "1", 1},
      {"1", "1.0.0", -2},
      {"1.0", "1.00", 0},
      // A run of dots is one cut; a leading or trailing dot gives an empty field worth 0.
      {"1..2", "1.2", 0},
      {"1.2.", "1.2", 1},
      {".5", "0.5", 0},
      {".", "0", 1},
      // A field is worth its leading digits.
      {"1.2rc1", "1.2", 0},
      {"1.2a", "1.2b", 0},
      {"a", "b", 0},
      {"1.10rc2", "1.9", 1},
      {"1. 5", "1.5", 0},
      {"1.-2", "1.0", -2},
      {"", "1", -1},
      {"1", "", 1},
      {"", "", 0},
      // Exact equality comes first, so even text without digits compares equal to itself.
      {"\xE9.\xE9", "\xE9.\xE9", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.first + "\" vs \"" + c.second + "\"");
    EXPECT_EQ(qevCompareVersions(c.first, c.second), c.result);
  }
}

TEST(Versions, NullReadsAsEmpty) {
  EXPECT_EQ(qevCompareVersions(nullptr, ""), 0);
  EXPECT_EQ(qevCompareVersions("", nullptr), 0);
  EXPECT_EQ(qevCompareVersions(nullptr, nullptr), 0);
  EXPECT_EQ(qevCompareVersions(nullptr, "0"), -1);
  EXPECT_EQ(qevCompareVersions("0", nullptr), 1);
}

TEST(Versions, HugeFieldsStayOrderedWithoutOverflow) {
  // Beyond 32 bits the values saturate: the order of ordinary fields still holds.
  const std::string huge = "1." + std::string(40, '9');
  EXPECT_GT(qevCompareVersions(huge.c_str(), "1.5"), 0);
  EXPECT_LT(qevCompareVersions("1.5", huge.c_str()), 0);
  EXPECT_EQ(qevCompareVersions("2147483647", "-2147483648"), INT_MAX);
}

TEST(Versions, LongVersions) {
  std::string a;
  for (int i = 0; i < 10000; ++i) a += "1.";
  std::string b = a + "1";
  a += "2";
  EXPECT_EQ(qevCompareVersions(a.c_str(), b.c_str()), 1);
  EXPECT_EQ(qevCompareVersions(b.c_str(), (b + ".0.0").c_str()), -2);
}

}  // namespace
