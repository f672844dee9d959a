// SPDX-License-Identifier: MIT
// The natural comparisons A and B: a table of cases, and random texts against reference forms.
#include <lindqar/strings.h>

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/strings/reference_ordering.h"

namespace {

using lindqar::ComparatorAlphaString;
using lindqar::CompareAlphaStrings;
using lindqar::qevAlphaSortStrings;

struct NaturalCase {
  const char* first;
  const char* second;
  int a1;  // comparison A, ascending flag 1
  int a0;  // comparison A, flag 0
  bool b;  // comparison B
};

TEST(NaturalCompare, TableOfComparisons) {
  const NaturalCase cases[] = {
      {"a2", "a10", 0, 1, false},
      {"a10", "a2", 1, 0, true},
      {"file007", "file7", 0, 1, false},
      {"file7", "file007", 0, 1, false},
      {"x1.10", "x1.9", 1, 0, true},
      {"a19", "a123", 0, 1, false},
      {"a1b", "a01c", 0, 1, false},
      {"a", "ab", 0, 1, false},
      {"ab", "a", 1, 0, true},
      {"B", "a", 1, 0, true},
      {"Abc", "abd", 0, 1, false},
      {"abd", "Abc", 0, 1, true},
      {"ABC10", "abc9", 0, 1, true},
      {"a-b", "a/b", 1, 0, true},
      {"a/b", "a-b", 0, 1, false},
      {"x/", "x", 0, 1, true},
      {"net[10]", "net[9]", 1, 0, true},
      // Equal texts are not after each other in either comparison.
      {"same", "same", 0, 1, false},
      {"", "", 0, 1, false},
      // Bytes from 0x80 up weigh by their unsigned value: above every ASCII letter.
      {"a\xe9", "az", 1, 0, true},
      {"az", "a\xe9", 0, 1, false},
      {"\x80", "Z", 1, 0, true},
      // A digit run weighs more than any byte once counted; zeros alone are value 0.
      {"a00", "a", 1, 0, true},
      {"a0x", "ax", 0, 1, false},
      // Equal numbers with different zeros go on to the rest.
      {"v01.5", "v1.7", 0, 1, false},
      {"v01.7", "v1.5", 1, 0, true},
      // The separators weigh as the end; B alone says the longer text is after.
      {"a[", "a\\", 0, 1, false},
      {"a/", "a", 0, 1, true},
      {"a", "a/", 0, 1, false},
  };
  for (const NaturalCase& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " | " + c.second);
    EXPECT_EQ(qevAlphaSortStrings(c.first, c.second, 1), c.a1);
    EXPECT_EQ(qevAlphaSortStrings(c.first, c.second, 0), c.a0);
    EXPECT_EQ(CompareAlphaStrings(c.first, c.second), c.b);
    EXPECT_EQ(CompareAlphaStrings(c.first, c.second, 1), c.b);
    EXPECT_EQ(CompareAlphaStrings(c.first, c.second, 0), !c.b);
    EXPECT_EQ(CompareAlphaStrings(c.first, c.second, -7), c.b);  // any non-zero flag
  }
}

TEST(NaturalCompare, NullTextReadsAsEmpty) {
  EXPECT_EQ(qevAlphaSortStrings(nullptr, nullptr, 1), 0);
  EXPECT_EQ(qevAlphaSortStrings("a", nullptr, 1), 1);
  EXPECT_EQ(qevAlphaSortStrings(nullptr, "a", 1), 0);
  EXPECT_EQ(qevAlphaSortStrings(nullptr, "/", 0), 1);  // a tie: both weigh 0
}

TEST(NaturalCompare, StandardStringEndsAtItsFirstZeroByte) {
  EXPECT_FALSE(CompareAlphaStrings(std::string("ab\0z", 4), "ab"));
  EXPECT_FALSE(CompareAlphaStrings("ab", std::string("ab\0z", 4)));
}

TEST(NaturalCompare, ComparatorNegatesTheFlaggedComparison) {
  const ComparatorAlphaString ascending(1);
  EXPECT_TRUE(ascending("a1", "a1"));
  EXPECT_TRUE(ascending("a2", "a10"));
  EXPECT_FALSE(ascending("a10", "a2"));

  ComparatorAlphaString descending(0);
  EXPECT_FALSE(descending("a1", "a1"));
  EXPECT_FALSE(descending("a2", "a10"));
  EXPECT_TRUE(descending("a10", "a2"));

  descending = ascending;
  EXPECT_EQ(descending.m_ascending, 1);
  EXPECT_TRUE(descending("a2", "a10"));
  const ComparatorAlphaString copy(descending);
  EXPECT_EQ(copy.m_ascending, 1);
}

// Thousands of comparisons of texts from a small alphabet that meets every rule: case
// variants, leading zeros, digits, the separators, wildcard characters and high bytes.
TEST(NaturalCompare, AgreesWithTheReferenceForms) {
  const std::string alphabet = "aAbB0012789/[\\*?-.\xe9";
  const char* prefixes[] = {"", "a", "A1", "x0", "n[", "a/1"};
  std::mt19937 rng(20240611);
  auto text = [&] {
    std::string s = prefixes[rng() % 6];
    const int length = static_cast<int>(rng() % 7);
    for (int k = 0; k < length; ++k) s += alphabet[rng() % alphabet.size()];
    return s;
  };
  for (int round = 0; round < 100000; ++round) {
    const std::string s = text();
    const std::string t = rng() % 4 == 0 ? s : text();
    SCOPED_TRACE(s + " | " + t);
    const bool afterA = lindqar::test::RefAfterA(s.c_str(), t.c_str());
    ASSERT_EQ(qevAlphaSortStrings(s.c_str(), t.c_str(), 1), afterA ? 1 : 0);
    ASSERT_EQ(qevAlphaSortStrings(s.c_str(), t.c_str(), 0), afterA ? 0 : 1);
    ASSERT_EQ(CompareAlphaStrings(s, t), lindqar::test::RefAfterB(s.c_str(), t.c_str()));
  }
}

// Equal numbers followed by equal bytes restart the comparison on the rest, once per run:
// 50,000 runs in a row must neither exhaust the stack nor change the answer.
TEST(NaturalCompare, LongChainsOfEqualNumbers) {
  std::string plain;
  std::string padded;
  for (int k = 0; k < 50000; ++k) {
    plain += "1a";
    padded += "01a";
  }
  EXPECT_EQ(qevAlphaSortStrings((plain + "2").c_str(), (padded + "1").c_str(), 1), 1);
  EXPECT_EQ(qevAlphaSortStrings((plain + "1").c_str(), (padded + "2").c_str(), 1), 0);
  EXPECT_EQ(qevAlphaSortStrings(plain.c_str(), padded.c_str(), 0), 1);  // a tie
  EXPECT_TRUE(CompareAlphaStrings(plain + "2", padded + "1"));
  EXPECT_TRUE(CompareAlphaStrings(plain + "x", padded));
  EXPECT_FALSE(CompareAlphaStrings(padded, plain + "x"));
}

}  // namespace
