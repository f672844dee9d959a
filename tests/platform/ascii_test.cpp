// SPDX-License-Identifier: MIT
// The ASCII classes and folding shared by CString and the string functions: every byte
// against the C library's classes in the "C" locale, and the folded comparison.
#include "platform/ascii.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace ascii = lindqar::ascii;

TEST(Ascii, EveryByteIsClassedAndFoldedAsTheCLocaleDoes) {
  // The program has not called setlocale: the C library answers for the "C" locale.
  for (int i = 0; i < 256; ++i) {
    SCOPED_TRACE(i);
    const char c = static_cast<char>(i);
    EXPECT_EQ(ascii::IsSpace(c), std::isspace(i) != 0);
    EXPECT_EQ(ascii::IsDigit(c), std::isdigit(i) != 0);
    EXPECT_EQ(ascii::IsUpper(c), std::isupper(i) != 0);
    EXPECT_EQ(ascii::IsLower(c), std::islower(i) != 0);
    EXPECT_EQ(ascii::IsLetter(c), std::isalpha(i) != 0);
    EXPECT_EQ(static_cast<unsigned char>(ascii::ToLower(c)), std::tolower(i));
    EXPECT_EQ(static_cast<unsigned char>(ascii::ToUpper(c)), std::toupper(i));
    // The white-space set that Trim and the token reader search is the same class.
    EXPECT_EQ(i != 0 && std::strchr(ascii::kWhiteSpace, i) != nullptr, ascii::IsSpace(c));
  }
}

TEST(Ascii, CompareFoldedIsByteOrderOfTheLowerCaseTexts) {
  struct Case {
    std::string a;
    std::string b;
    int want;
  };
  const std::vector<Case> cases = {
      {"abc", "ABC", 0},
      {"", "", 0},
      {"ab", "ABC", -1},  // a prefix is less
      {"abc", "AB", 1},
      {"Abc", "abD", -1},
      {"_", "A", -1},  // folded, "A" reads as "a" (0x61), after "_" (0x5F)
      {"[", "a", -1},
      {"\xE9", "z", 1},                                      // bytes taken unsigned: 0xE9 after every ASCII byte
      {"\xC9", "\xE9", -1},                                  // no folding above 127
      {std::string("a\0b", 3), std::string("A\0c", 3), -1},  // a zero byte is a byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.a + "\" vs \"" + c.b + "\"");
    EXPECT_EQ(ascii::CompareFolded(c.a.data(), c.a.size(), c.b.data(), c.b.size()), c.want);
    EXPECT_EQ(ascii::CompareFolded(c.b.data(), c.b.size(), c.a.data(), c.a.size()), -c.want);
  }
}

}  // namespace
