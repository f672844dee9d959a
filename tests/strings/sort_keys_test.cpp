// SPDX-License-Identifier: MIT
// The key prefixes of the list sorts against the orders they stand for: wherever two
// prefixes differ, the order must decide the same way; where it finds the texts equal, the
// prefixes must be equal. Random pairs from small alphabets (so that pairs share long
// beginnings and the 16-byte cut falls everywhere), against reference orders written from
// their definitions.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "strings/sorting/sort_keys.h"
#include "tests/strings/reference_ordering.h"
#include "tests/support/case_count.h"

namespace {

using lindqar::sortkey::ComparePrefixes;
using lindqar::sortkey::KeyPrefix;

int Sign(int v) { return (v > 0) - (v < 0); }

// The natural sort's token order (strings/sorting/natural_tree.h) from its definition: texts as
// lists of tokens, a byte or a run of digits read as its number, compared token by token
// (a byte by its weight and then by its value, a number by value, a number against a byte
// by the weight of its first digit), a text that ends first before; texts of equal tokens
// by their bytes. -1, 0 or 1 for the tokens alone.
struct Token {
  bool number;
  int weight;
  int byte;
  std::string digits;  // a number's digits without leading zeros
};

std::vector<Token> Tokens(const std::string& s) {
  std::vector<Token> out;
  for (std::size_t i = 0; i < s.size();) {
    if (!lindqar::test::RefDigit(s[i])) {
      out.push_back(Token{false, lindqar::test::RefWeight(s[i]), static_cast<unsigned char>(s[i]), ""});
      ++i;
      continue;
    }
    const int weight = lindqar::test::RefWeight(s[i]);
    std::size_t end = i;
    while (end < s.size() && lindqar::test::RefDigit(s[end])) ++end;
    std::string digits = s.substr(i, end - i);
    digits.erase(0, digits.find_first_not_of('0') == std::string::npos ? digits.size() : digits.find_first_not_of('0'));
    out.push_back(Token{true, weight, 0, digits});
    i = end;
  }
  return out;
}

int CompareTokens(const std::string& a, const std::string& b) {
  const std::vector<Token> x = Tokens(a);
  const std::vector<Token> y = Tokens(b);
  for (std::size_t k = 0; k < x.size() && k < y.size(); ++k) {
    const Token& s = x[k];
    const Token& t = y[k];
    if (s.number && t.number) {
      if (s.digits.size() != t.digits.size()) return s.digits.size() < t.digits.size() ? -1 : 1;
      if (s.digits != t.digits) return s.digits < t.digits ? -1 : 1;
    } else if (s.weight != t.weight) {
      return s.weight < t.weight ? -1 : 1;
    } else if (s.byte != t.byte) {
      return s.byte < t.byte ? -1 : 1;
    }
  }
  return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

std::string Printable(const std::string& s) { return ::testing::PrintToString(s); }

// A text of up to `maxLength` characters from `alphabet`; with `longRuns`, now and then a
// run of up to 300 digits (the counts of long runs take several bytes of the key).
std::string RandomText(std::mt19937& rng, const std::string& alphabet, int maxLength, bool longRuns) {
  std::string s;
  const int length = static_cast<int>(rng() % (maxLength + 1));
  for (int k = 0; k < length; ++k) {
    if (longRuns && rng() % 16 == 0) {
      s += std::string(rng() % 4, '0');
      const std::size_t digits = 28 + rng() % 273;
      for (std::size_t d = 0; d < digits; ++d) s += static_cast<char>('0' + rng() % (d == 0 ? 9 : 10) + (d == 0));
    } else {
      s += alphabet[rng() % alphabet.size()];
    }
  }
  return s;
}

// Turns the second text into one close to the first: the same beginning, cut at a random
// place, so that many pairs differ only late or not at all.
std::string NearTo(std::mt19937& rng, const std::string& a, const std::string& b) {
  return a.substr(0, rng() % (a.size() + 1)) + b.substr(0, rng() % (b.size() + 1));
}

TEST(SortKeys, TokenPrefixesAgreeWithTheTokenOrder) {
  struct Source {
    const char* name;
    std::string alphabet;
    int maxLength;
    bool longRuns;
  };
  const Source sources[] = {
      {"ties", "aAbB0012789/[\\", 24, false},
      {"weights", "a0123456789.:_-/[\\\x01\x7f\x80\xe9\xff", 30, false},
      {"digits", "0019a/", 40, false},
      {"long runs", "a0/.", 12, true},
  };
  std::mt19937 rng(17);
  for (const Source& source : sources) {
    for (int round = 0; round < lindqar::test::RandomCases(60000); ++round) {
      const std::string a = RandomText(rng, source.alphabet, source.maxLength, source.longRuns);
      std::string b = RandomText(rng, source.alphabet, source.maxLength, source.longRuns);
      if (rng() % 2 == 0) b = NearTo(rng, a, b);
      const int byPrefix =
          ComparePrefixes(lindqar::sortkey::TokenKeyPrefix(a.c_str()), lindqar::sortkey::TokenKeyPrefix(b.c_str()));
      const int byTokens = CompareTokens(a, b);
      if (byPrefix != 0 || byTokens == 0) {
        ASSERT_EQ(byPrefix, byTokens) << source.name << ": " << Printable(a) << " against " << Printable(b);
      }
    }
  }
}

// Embedded zero bytes, and texts around 16 bytes, where the prefix is cut or filled.
TEST(SortKeys, BytePrefixesAgreeWithByteAndFoldedOrder) {
  const std::string alphabet("aAbZz\0\x01\x7f\x80\xff", 10);
  const auto folded = [](std::string s) {
    for (char& c : s) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
  };
  std::mt19937 rng(19);
  for (int round = 0; round < lindqar::test::RandomCases(100000); ++round) {
    const std::string a = RandomText(rng, alphabet, 20, false);
    std::string b = RandomText(rng, alphabet, 20, false);
    if (rng() % 2 == 0) b = NearTo(rng, a, b);
    SCOPED_TRACE(Printable(a) + " against " + Printable(b));
    const int bytes = ComparePrefixes(lindqar::sortkey::ByteKeyPrefix(a.data(), a.size()),
                                      lindqar::sortkey::ByteKeyPrefix(b.data(), b.size()));
    if (bytes != 0 || a == b) {
      ASSERT_EQ(bytes, Sign(a.compare(b)));
    }
    const int ignoringCase = ComparePrefixes(lindqar::sortkey::FoldedKeyPrefix(a.data(), a.size()),
                                             lindqar::sortkey::FoldedKeyPrefix(b.data(), b.size()));
    if (ignoringCase != 0 || folded(a) == folded(b)) {
      ASSERT_EQ(ignoringCase, Sign(folded(a).compare(folded(b))));
    }
  }
}

TEST(SortKeys, TokenPrefixExamples) {
  struct Case {
    const char* before;
    const char* after;
  };
  // Each pair is settled by the prefixes alone.
  const Case cases[] = {
      {"file9", "file10"},
      {"a", "a/"},    // the end first
      {"a/", "a["},   // then the separators, by value
      {"a\\", "a0"},  // and every digit run above them
      {"a9", "a:"},   // digit runs below the bytes that weigh more than digits
      {"a.", "a0"},   // and above those that weigh less
      {"aB", "ab"},   // one weight: by value
      {"ab", "aC"},
      {"x0y", "x1"},  // a run without significant digits is the shortest
      {"n0000000000000000000000000000000000009", "n10000000000000000000000000000000000000"},
      {"cell_1234_n566", "cell_1234_n567"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " < " + c.after);
    EXPECT_LT(ComparePrefixes(lindqar::sortkey::TokenKeyPrefix(c.before), lindqar::sortkey::TokenKeyPrefix(c.after)),
              0);
  }
  // Equal tokens, equal prefixes: leading zeros do not count.
  EXPECT_EQ(ComparePrefixes(lindqar::sortkey::TokenKeyPrefix("file007"), lindqar::sortkey::TokenKeyPrefix("file7")), 0);
}

}  // namespace
