// SPDX-License-Identifier: MIT
// Hierarchical names: taking them apart into terms, replacing terms, joining them.
#include <lindqar/strings.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using lindqar::qevFirstTerm;
using lindqar::qevHierName;
using lindqar::qevLastTerm;
using lindqar::qevMidTerms;
using lindqar::qevRemoveFirstTerm;
using lindqar::qevRemoveLastTerm;
using lindqar::qevReplaceFirstTerm;
using lindqar::qevReplaceLastTerm;
using lindqar::qevReplaceMidTerms;

// The functions take the delimiter on every call; the tables below use the slash, and later tests
// pass others.
const char kSlash = '/';

// A name and the answers of the five functions that take it apart.
struct TakeApartCase {
  const char* name;
  const char* first;
  const char* mid;
  const char* last;
  const char* withoutFirst;
  const char* withoutLast;
};

// A single delimiter at either end does not count as a term when there are several terms. With two
// terms the middle is not empty: "a/b" gives "a", which is what is left after taking off the last
// term and then the first, because qevRemoveFirstTerm returns a lone term unchanged. "a//b" has an
// empty term in the middle, so its middle is "".
TEST(HierNames, TakingApart) {
  const TakeApartCase cases[] = {
      {"a/b/c", "a", "b", "c", "b/c", "a/b"},
      {"/a/b/c", "a", "b", "c", "/b/c", "/a/b"},
      {"a/b/c/", "a", "b", "c", "b/c/", "a/b"},
      {"/a/b/c/", "a", "b", "c", "/b/c/", "/a/b"},
      {"a/b/c/d", "a", "b/c", "d", "b/c/d", "a/b/c"},
      {"a/b", "a", "a", "b", "b", "a"},
      {"a", "a", "", "a", "a", ""},
      {"/a", "/a", "", "a", "a", ""},
      {"a/", "a", "", "a", "", ""},
      {"", "", "", "", "", ""},
      {"a//b", "a", "", "b", "/b", "a/"},
      {"//a//b//", "a", "", "b", "//b//", "//a/"},
      // Only the functions built on qevRemoveLastTerm unify the separators.
      {"a\\b\\c\\d", "a\\b\\c\\d", "b/c", "a\\b\\c\\d", "a\\b\\c\\d", "a/b/c"},
      {"/", "/", "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(qevFirstTerm(c.name, kSlash), c.first);
    EXPECT_STREQ(qevMidTerms(c.name, kSlash), c.mid);
    EXPECT_STREQ(qevLastTerm(c.name, kSlash), c.last);
    EXPECT_STREQ(qevRemoveFirstTerm(c.name, kSlash), c.withoutFirst);
    EXPECT_STREQ(qevRemoveLastTerm(c.name, kSlash), c.withoutLast);
  }
}

// The name and the results of putting "X" first, "M" in the middle and "Z" last.
struct ReplaceCase {
  const char* name;
  const char* newFirst;
  const char* newMid;
  const char* newLast;
};

// Delimiters at the ends are kept, and several middle terms shrink to one: "a/b/c/d" becomes
// "a/M/d". A name without a middle gets one inserted, and a lone "a" serves as both ends, giving
// "a/M/a". Replacing the first term of a lone "a" puts "X" in front, while replacing the last
// gives just "Z".
TEST(HierNames, Replacing) {
  const ReplaceCase cases[] = {
      {"a/b/c", "X/b/c", "a/M/c", "a/b/Z"},
      {"/a/b/c", "/X/b/c", "/a/M/c", "/a/b/Z"},
      {"a/b/c/", "X/b/c/", "a/M/c/", "a/b/Z/"},
      {"/a/b/c/", "/X/b/c/", "/a/M/c/", "/a/b/Z/"},
      {"a/b/c/d", "X/b/c/d", "a/M/d", "a/b/c/Z"},
      {"a/b", "X/b", "a/M/b", "a/Z"},
      {"a", "X/a", "a/M/a", "Z"},
      {"/a", "/X/a", "//a/M/a", "/Z"},
      {"a/", "X/", "a/M/a/", "Z/"},
      {"", "X/", "M/", "Z"},
      {"a//b", "X//b", "a/M/b", "a//Z"},
      {"//a//b//", "/X//b//", "/a/M/b/", "//a//Z/"},
      {"/", "/X/", "///M//", "Z/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(qevReplaceFirstTerm(c.name, "X", kSlash), c.newFirst);
    EXPECT_STREQ(qevReplaceMidTerms(c.name, "M", kSlash), c.newMid);
    EXPECT_STREQ(qevReplaceLastTerm(c.name, "Z", kSlash), c.newLast);
  }
}

TEST(HierNames, Joining) {
  struct Case {
    const char* prefix;
    const char* middle;
    const char* last;
    const char* joined;
  };
  // Null and empty differ. A null middle ends the join, so the last part is ignored; a null last
  // part is left out, but an empty one still brings its delimiter, as in "a/b/". An empty prefix
  // adds no delimiter, and a middle that begins with one gets no second.
  const Case cases[] = {
      {"a", "b", "c", "a/b/c"},
      {"a", "b", nullptr, "a/b"},
      {"a", "/b", nullptr, "a/b"},
      {"a", "", nullptr, "a/"},
      {"a", "", "c", "a//c"},
      {"a", "b", "", "a/b/"},
      {"a", nullptr, "c", "a"},
      {"", "b", "c", "b/c"},
      {nullptr, "b", nullptr, "b"},
      {"", "", "c", "/c"},
      {nullptr, nullptr, nullptr, ""},
  };
  // Marks null apart from an empty string, since the cases differ in just that.
  auto show = [](const char* s) { return s == nullptr ? std::string("null") : "\"" + std::string(s) + "\""; };
  for (const auto& c : cases) {
    SCOPED_TRACE(show(c.prefix) + ", " + show(c.middle) + ", " + show(c.last));
    EXPECT_STREQ(qevHierName(c.prefix, c.middle, c.last, kSlash), c.joined);
  }
}

TEST(HierNames, RemoveLastTermUnifiesSeparatorsTowardsTheDelimiterKind) {
  const char backslash = '\\';
  const char dot = '.';
  EXPECT_STREQ(qevRemoveLastTerm("a/b/c", backslash), "a\\b");
  // Any delimiter other than the backslash turns backslashes into slashes.
  EXPECT_STREQ(qevRemoveLastTerm("dir\\file.ext", dot), "dir/file");
  // The name first becomes "x/a.b.c". The slash does not separate terms here, so the terms are
  // "x/a", "b" and "c".
  EXPECT_STREQ(qevMidTerms("x\\a.b.c", dot), "b");
}

// A null name must give the same results as the rows for "" in the tables above.
TEST(HierNames, NullNameReadsAsEmpty) {
  EXPECT_STREQ(qevFirstTerm(nullptr, kSlash), "");
  EXPECT_STREQ(qevMidTerms(nullptr, kSlash), "");
  EXPECT_STREQ(qevLastTerm(nullptr, kSlash), "");
  EXPECT_STREQ(qevRemoveFirstTerm(nullptr, kSlash), "");
  EXPECT_STREQ(qevRemoveLastTerm(nullptr, kSlash), "");
  EXPECT_STREQ(qevReplaceFirstTerm(nullptr, "X", kSlash), "X/");
  EXPECT_STREQ(qevReplaceMidTerms(nullptr, "M", kSlash), "M/");
  EXPECT_STREQ(qevReplaceLastTerm(nullptr, "Z", kSlash), "Z");
}

TEST(HierNames, OtherDelimitersAndArgumentsLeftAlone) {
  const char colon = ':';
  const char name[] = "lib:cell:view";
  EXPECT_STREQ(qevFirstTerm(name, colon), "lib");
  EXPECT_STREQ(qevMidTerms(name, colon), "cell");
  EXPECT_STREQ(qevLastTerm(name, colon), "view");
  EXPECT_STREQ(qevReplaceMidTerms(name, "top", colon), "lib:top:view");
  // The results are separate strings: the caller's buffer is unchanged after the calls,
  // replacement included.
  EXPECT_STREQ(name, "lib:cell:view");
  // The slash is an ordinary character under another delimiter.
  EXPECT_STREQ(qevLastTerm("a/b:c/d", colon), "c/d");
  // Terms are taken byte for byte, high bytes included.
  EXPECT_STREQ(qevLastTerm("\xC4/\xE9t\xE9", kSlash), "\xE9t\xE9");
}

}  // namespace
