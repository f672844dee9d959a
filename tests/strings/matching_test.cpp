// SPDX-License-Identifier: MIT
// Wildcard matching against a recursive reference, the string look-ups, case conversion.
#include <lindqar/strings.h>

#include <gtest/gtest.h>

#include <clocale>
#include <random>
#include <string>

namespace {

using lindqar::qevFindStringIndex;
using lindqar::qevGetStringIndex;
using lindqar::qevMakeStringLower;
using lindqar::qevMakeStringUpper;
using lindqar::qevStrCmp;
using lindqar::qevStrMat;

// The classic recursive matcher, transcribed step by step: the reference for the answers
// of both entry points. It is exponential, so it only sees short inputs.
int ReferenceMatch(const char* p, const char* t, bool compare) {
  const int yes = compare ? 0 : 1;
  while (*p != '*') {
    if (*p == '\0') return *t == '\0' ? yes : (compare ? -1 : 0);
    if (*p == '?') {
      if (*t == '\0') return compare ? 1 : 0;
    } else if (*p != *t) {
      if (!compare) return 0;
      return static_cast<signed char>(*p) > static_cast<signed char>(*t) ? 1 : -1;
    }
    ++p;
    ++t;
  }
  while (*p == '*') ++p;
  if (*p == '\0') return yes;
  for (; *t != '\0'; ++t) {
    if ((*p == '?' || *p == *t) && ReferenceMatch(p + 1, t + 1, compare) == yes) return yes;
  }
  return compare ? 1 : 0;
}

int ReferenceStrMat(const char* p, const char* t) {
  if (p == nullptr || t == nullptr) return p == t ? 1 : 0;
  return ReferenceMatch(p, t, false);
}

int ReferenceStrCmp(const char* p, const char* t) {
  if (p == nullptr && t == nullptr) return 0;
  if (p == nullptr) return -1;
  if (t == nullptr) return 1;
  return ReferenceMatch(p, t, true);
}

std::string Show(const char* s) { return s == nullptr ? "null" : "\"" + std::string(s) + "\""; }

TEST(Matching, Wildcards) {
  struct Case {
    const char* pattern;
    const char* text;
    int matches;
  };
  const Case cases[] = {
      {"*.txt", "a.txt", 1},
      {"*.txt", ".txt", 1},
      {"*.txt", "a.txt2", 0},
      {"a?c", "abc", 1},
      {"a?c", "ac", 0},
      {"a*b*c", "aXbYc", 1},
      {"a*b*c", "abc", 1},
      {"*", "", 1},
      {"***", "abc", 1},
      {"", "", 1},
      {"", "a", 0},
      {"ABC", "abc", 0},
      {"*?", "", 0},
      {"*a*", "bab", 1},
      {"?*", "", 0},
      // Only "*" and "?" are special.
      {"[a]", "a", 0},
      {"[a]", "[a]", 1},
      {"\\*", "\\x", 1},
      {"\\*", "*", 0},
      {"a\xE9*", "a\xE9t\xE9", 1},
      {nullptr, nullptr, 1},
      {nullptr, "", 0},
      {"", nullptr, 0},
      {"*", nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Show(c.pattern) + " on " + Show(c.text));
    EXPECT_EQ(qevStrMat(c.pattern, c.text), c.matches);
    EXPECT_EQ(qevStrCmp(c.pattern, c.text) == 0, c.matches == 1);
  }
}

TEST(Matching, CompareGivesSignedResults) {
  struct Case {
    const char* pattern;
    const char* text;
    int result;
  };
  const Case cases[] = {
      {"abc", "abd", -1},
      {"abd", "abc", 1},
      {"ab", "abc", -1},
      {"abc", "ab", 1},
      {"a*z", "abc", 1},
      {"a*c", "abc", 0},
      {"a?", "a", 1},
      // After a "*" every failure is 1, whatever the bytes.
      {"*a", "b", 1},
      {"*b", "a", 1},
      // Bytes from 0x80 up are negative: below "a", and below the end of the text.
      {"\xE9", "a", -1},
      {"a", "\xE9", 1},
      {"a\xE9", "a", -1},
      {nullptr, nullptr, 0},
      {nullptr, "a", -1},
      {"a", nullptr, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Show(c.pattern) + " on " + Show(c.text));
    EXPECT_EQ(qevStrCmp(c.pattern, c.text), c.result);
  }
}

// Random short patterns and texts over an alphabet that provokes the corner cases: case
// variants, separators, characters special to other matchers, digits, high bytes and the
// wildcards themselves (in the text too).
TEST(Matching, AgreesWithTheRecursiveMatcher) {
  const std::string alphabet = "aAb/[\\1\xE9*?";
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> patternLength(0, 9);
  std::uniform_int_distribution<int> textLength(0, 12);
  auto draw = [&](int n, const std::string& letters) {
    std::string s;
    for (int i = 0; i < n; ++i) s += letters[pick(rng) % letters.size()];
    return s;
  };
  int matched = 0;
  for (int i = 0; i < 200000; ++i) {
    // Half the draws use only two letters besides the wildcards, so matches are common.
    const std::string letters = i % 2 == 0 ? alphabet : std::string("ab*?");
    const std::string pattern = draw(patternLength(rng), letters);
    const std::string text = draw(textLength(rng), i % 4 == 0 ? alphabet : std::string("ab"));
    const int expected = ReferenceStrMat(pattern.c_str(), text.c_str());
    matched += expected;
    ASSERT_EQ(qevStrMat(pattern.c_str(), text.c_str()), expected)
        << Show(pattern.c_str()) << " on " << Show(text.c_str());
    ASSERT_EQ(qevStrCmp(pattern.c_str(), text.c_str()), ReferenceStrCmp(pattern.c_str(), text.c_str()))
        << Show(pattern.c_str()) << " on " << Show(text.c_str());
  }
  // The draw must exercise both answers, or the comparison proves little.
  EXPECT_GT(matched, 10000);
  EXPECT_LT(matched, 190000);
}

TEST(Matching, HardAndLargeInputs) {
  // (*a)^n b against a hundred "a": the recursive search never finishes for large n.
  const std::string hundred(100, 'a');
  for (int n : {7, 50, 200}) {
    std::string pattern;
    for (int i = 0; i < n; ++i) pattern += "*a";
    SCOPED_TRACE(n);
    EXPECT_EQ(qevStrMat((pattern + "b").c_str(), hundred.c_str()), 0);
    EXPECT_EQ(qevStrCmp((pattern + "b").c_str(), hundred.c_str()), 1);
    EXPECT_EQ(qevStrMat(pattern.c_str(), hundred.c_str()), n <= 100 ? 1 : 0);
  }
  const std::string big = std::string(100000, 'x') + ".txt";
  EXPECT_EQ(qevStrMat("*.txt", big.c_str()), 1);
  EXPECT_EQ(qevStrMat("x*x?x*.txt", big.c_str()), 1);
  EXPECT_EQ(qevStrMat("*y*", big.c_str()), 0);
  EXPECT_EQ(qevStrMat(big.c_str(), big.c_str()), 1);
  EXPECT_EQ(qevStrCmp(big.c_str(), (big + "!").c_str()), -1);
  const std::string stars(100000, '*');
  EXPECT_EQ(qevStrMat(stars.c_str(), ""), 1);
  EXPECT_EQ(qevStrMat(stars.c_str(), big.c_str()), 1);
  EXPECT_EQ(qevStrMat((stars + "?").c_str(), ""), 0);
  const std::string questions(100000, '?');
  EXPECT_EQ(qevStrMat(("*" + questions).c_str(), big.c_str()), 1);
  EXPECT_EQ(qevStrMat(("*" + questions + "?????").c_str(), big.c_str()), 0);
}

TEST(Matching, ExactLookUp) {
  CStringList list;
  list.AddTail("abc");
  list.AddTail("ABC");
  list.AddTail("");
  EXPECT_EQ(qevGetStringIndex(list, "ABC", 0), 1);
  EXPECT_EQ(qevGetStringIndex(list, "ABC", 1), 0);
  // Any non-zero flag ignores case.
  EXPECT_EQ(qevGetStringIndex(list, "aBc", -7), 0);
  EXPECT_EQ(qevGetStringIndex(list, "aBc", 0), -1);
  EXPECT_EQ(qevGetStringIndex(list, "", 0), 2);
  EXPECT_EQ(qevGetStringIndex(list, nullptr, 1), -1);
  // Case folding touches only ASCII letters.
  list.AddTail("\xC9t\xC9");
  EXPECT_EQ(qevGetStringIndex(list, "\xE9T\xE9", 1), -1);
  EXPECT_EQ(qevGetStringIndex(list, "\xC9T\xC9", 1), 3);
  CStringList empty;
  EXPECT_EQ(qevGetStringIndex(empty, "a", 1), -1);
}

TEST(Matching, PrefixLookUp) {
  CStringList list;
  list.AddTail("XPar");
  list.AddTail("param");
  list.AddTail("Parent");
  EXPECT_EQ(qevFindStringIndex(list, "Par", 0), 2);
  EXPECT_EQ(qevFindStringIndex(list, "Par", 1), 1);
  EXPECT_EQ(qevFindStringIndex(list, "Par", 2), 2);  // only mode 1 ignores case
  EXPECT_EQ(qevFindStringIndex(list, "Par", -1), 2);
  EXPECT_EQ(qevFindStringIndex(list, "", 0), -1);
  EXPECT_EQ(qevFindStringIndex(list, "", 1), -1);
  EXPECT_EQ(qevFindStringIndex(list, "Parent", 0), 2);
  EXPECT_EQ(qevFindStringIndex(list, "Parents", 0), -1);
  EXPECT_EQ(qevFindStringIndex(list, "ar", 0), -1);  // inside an item is not a prefix
  EXPECT_STREQ(list.GetHead(), "XPar");              // items are not changed by the folding
}

TEST(Matching, CaseConversion) {
  const std::string mixed = std::string("MiXeD 09_[\\]`{}@\xC4\xE4\xFF") + '\0' + "Z";
  EXPECT_EQ(qevMakeStringLower(mixed), std::string("mixed 09_[\\]`{}@\xC4\xE4\xFF") + '\0' + "z");
  EXPECT_EQ(qevMakeStringUpper(mixed), std::string("MIXED 09_[\\]`{}@\xC4\xE4\xFF") + '\0' + "Z");
  EXPECT_EQ(qevMakeStringLower(""), "");
  EXPECT_EQ(qevMakeStringUpper(""), "");
  EXPECT_EQ(mixed.substr(0, 5), "MiXeD");
}

}  // namespace
