// SPDX-License-Identifier: MIT
// The lexical classifiers (numbers, units, identifiers, constants, words) and the tokenizer.
#include <lindqar/strings.h>

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

using lindqar::qevGetNextToken;

// Runs a classifier over texts that must all give `expected`.
template <class Check>
void ExpectAll(const std::vector<std::string>& texts, int expected, Check check) {
  for (const std::string& t : texts) {
    SCOPED_TRACE("\"" + t + "\"");
    CString text(t.c_str());
    EXPECT_EQ(check(text), expected);
    EXPECT_STREQ(text, t.c_str());  // classifiers never change the text
  }
}

TEST(Lexical, Numbers) {
  auto isNum = [](CString& t) { return lindqar::qevIsNum(t, '.', ','); };
  ExpectAll({"123", "-1.5", "+.5", "1,000.5", "5,"}, 1, isNum);
  ExpectAll({"1.2.3", "12a", "-", ".", "1-2", "--1", "1..", ""}, 0, isNum);
}

TEST(Lexical, NumbersWithUnits) {
  auto isNumAndUnit = [](CString& t) { return lindqar::qevIsNumAndUnit(t, '.', '_'); };
  ExpectAll({"10mm", "1.5e3", "-2.5V", "5", "mm10", "2.5k_Ohm"}, 1, isNumAndUnit);
  // A sign counts only at position 0, so an exponent sign fails.
  ExpectAll({"1.5e-3", "mm", "1.2.3", ""}, 0, isNumAndUnit);
}

TEST(Lexical, Identifiers) {
  ExpectAll({"abc_1", "_x", "A9", ""}, 1, lindqar::qevIsLegalIdent);
  ExpectAll({"1a", "a-b", "\xE9t\xE9"}, 0, lindqar::qevIsLegalIdent);
}

TEST(Lexical, Constants) {
  auto isConst = [](CString& t) { return lindqar::qevIsConstanNum(t, '.', ','); };
  ExpectAll({"W+0.5u", "VDD-1.2", "a++5", "a+-5", "a_b+10mm"}, 1, isConst);
  // A "+" after the first character decides alone: "a-5+3" is cut at "+" only.
  ExpectAll({"a-+5", "a+5+", "+a+5", "-a-5", "x-", "5+a", "a+5-3", "a-5+3", "abc", "w1+2.5.1"}, 0, isConst);
  // Only the first "+" is looked at: one at position 0 leaves the decision to the "-".
  ExpectAll({"++5", "", "+", "-"}, 0, isConst);
}

TEST(Lexical, WordsAndLettersAreFixedAscii) {
  ExpectAll({"", "abcXYZ", "a1B2"}, 1, lindqar::qevIsAlphaNum);
  ExpectAll({"a_b", "a b", "\xC4", "1.5"}, 0, lindqar::qevIsAlphaNum);
  ExpectAll({"", "abcXYZ"}, 1, lindqar::qevIsAlpha);
  ExpectAll({"a1", "\xE9", "@", "[", "`", "{"}, 0, lindqar::qevIsAlpha);
  // A host that sets a Latin-1 locale must not change the answers.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "de_DE.ISO-8859-1") != nullptr || std::setlocale(LC_ALL, "en_US.ISO-8859-1") != nullptr) {
    CString latin("\xE9t\xE9");
    EXPECT_EQ(lindqar::qevIsAlpha(latin), 0);
    EXPECT_EQ(lindqar::qevIsLegalIdent(latin), 0);
  }
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(Lexical, SingleAndFreeCharacters) {
  struct Case {
    const char* text;
    char single;
    char free;
    int num;
    int numAndUnit;
  };
  const Case cases[] = {
      // A sign at position 0 is a sign even when it is also the single character.
      {"-5-", '-', '\0', 1, 1},
      {"-5--", '-', '\0', 0, 0},
      // A character that is both single and free is free.
      {"1..2..", '.', '.', 1, 1},
      // A zero single or free character matches nothing.
      {"1.5", '\0', '\0', 0, 0},
      {"15", '\0', '\0', 1, 1},
      // A letter as single character repeats freely when letters are allowed anyway.
      {"1e5e", 'e', '\0', 0, 1},
      {"1e5", 'e', '\0', 1, 1},
      // Bytes from 0x80 up are neither letters nor digits.
      {"5\xB5", '\0', '\0', 0, 0},
      {"5\xB5", '\xB5', '\0', 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CString text(c.text);
    EXPECT_EQ(lindqar::qevIsNum(text, c.single, c.free), c.num);
    EXPECT_EQ(lindqar::qevIsNumAndUnit(text, c.single, c.free), c.numAndUnit);
  }
}

TEST(Lexical, TokensAreReadOneAtATime) {
  CString line("  abc  def ghi ");
  CString token("stale");
  ASSERT_EQ(qevGetNextToken(line, token), 1);
  EXPECT_STREQ(token, "abc");
  EXPECT_STREQ(line, "  def ghi");
  ASSERT_EQ(qevGetNextToken(line, token), 1);
  EXPECT_STREQ(token, "def");
  ASSERT_EQ(qevGetNextToken(line, token), 1);
  EXPECT_STREQ(token, "ghi");
  EXPECT_STREQ(line, "");
  EXPECT_EQ(qevGetNextToken(line, token), 0);
  EXPECT_STREQ(token, "");
}

TEST(Lexical, TokenSeparatorsAreTheSixWhiteSpaceBytes) {
  CString line("\t\r\na\vb\fc d\xA0"
               "e\n");
  CString token;
  std::vector<std::string> tokens;
  while (qevGetNextToken(line, token) == 1) tokens.emplace_back(token.GetString());
  // 0xA0 (a no-break space in Latin-1) is not white space.
  EXPECT_EQ(tokens,
            (std::vector<std::string>{"a",
                                      "b",
                                      "c",
                                      "d\xA0"
                                      "e"}));
  CString blank(" \t ");
  token = "x";
  EXPECT_EQ(qevGetNextToken(blank, token), 0);
  EXPECT_STREQ(blank, "");
  EXPECT_STREQ(token, "");
}

}  // namespace
