// SPDX-License-Identifier: MIT
// Delimited strings: splitting into lists and arrays, joining, item-by-item editing and the
// preference-list conversions.
#include <lindqar/strings.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/case_count.h"
#include "tests/support/containers.h"

namespace {

using lindqar::qevAddStringUnique;
using lindqar::qevAppendString;
using lindqar::qevBreakString;
using lindqar::qevBreakString2;
using lindqar::qevConvertListFromPref;
using lindqar::qevConvertListToPref;
using lindqar::qevIsStringInList;
using lindqar::qevMakeString;
using lindqar::qevRemoveString;

using lindqar::test::Fill;
using lindqar::test::Strings;

// Splits through the list overload of qevBreakString and returns the items as Strings, so a test
// can compare them with a braced list. The list is new on each call, so what happens to earlier
// contents cannot show here; AppendsAfterWhatTheOutputHolds checks that.
Strings BreakToList(const char* text, char delimiter, char quote) {
  CStringList list;
  qevBreakString(text, delimiter, list, quote);
  return lindqar::test::Items(list);
}

// The array twin of BreakToList. The type of the output argument picks the overload, and the two
// are not interchangeable: an empty text adds nothing to a list but one empty item to an array.
Strings BreakToArray(const char* text, char delimiter, char quote) {
  CStringArray array;
  qevBreakString(text, delimiter, array, quote);
  return lindqar::test::Items(array);
}

// ---- qevBreakString, one delimiter --------------------------------------------------------

struct SplitCase {
  // The wanted items are what remains after the quote characters have been taken out, in text
  // order.
  const char* text;
  Strings want;
};

// Delimiter ';', quote apostrophe.
const SplitCase kOneDelimiterCases[] = {
    {"a;b;c", {"a", "b", "c"}},
    {"a;;;b", {"a", "b"}},  // a run of delimiters is one cut
    {";a", {"", "a"}},
    {"a;", {"a", ""}},
    {"a;;", {"a", ""}},
    {";", {"", ""}},
    {" a ; b ", {" a ", " b "}},  // never trimmed
    {"x'a;b'y;c", {"xa;by", "c"}},
    {"'a;b", {"a;b"}},  // unbalanced: the rest belongs to the last item
    {"a;'b;c", {"a", "b;c"}},
    {"''", {""}},
    {"a;'';b", {"a", "", "b"}},
    {";;;", {"", ""}},
    {"abc", {"abc"}},
};

// A run of delimiters counts as one cut even at the ends, and each cut leaves an item on both
// sides. So ";;;" is a single cut with an empty item before and after it, while in "a;'';b" the
// quotes part the two delimiters, which makes two cuts and keeps the empty item between them.
TEST(BreakString, OneDelimiterIntoAList) {
  for (const SplitCase& c : kOneDelimiterCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BreakToList(c.text, ';', '\''), c.want);
  }
}

// Uses the same table as the list test on purpose: a change to one overload that the other does
// not follow fails here. The table has no empty text, the input on which the two differ.
TEST(BreakString, OneDelimiterIntoAnArrayWalksTheSameWay) {
  for (const SplitCase& c : kOneDelimiterCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BreakToArray(c.text, ';', '\''), c.want);
  }
}

// A zero quote character switches quoting off: the apostrophes stay in the items and no longer
// protect the delimiter, so the text that gives two items in the table above gives three here. The
// last check passes a double quote to show that the quote character is the caller's choice.
TEST(BreakString, WithoutQuoteCharacterTheApostropheIsText) {
  EXPECT_EQ(BreakToList("x'a;b'y;c", ';', '\0'), (Strings{"x'a", "b'y", "c"}));
  EXPECT_EQ(BreakToArray("x'a;b'y;c", ';', '\0'), (Strings{"x'a", "b'y", "c"}));
  EXPECT_EQ(BreakToList("a\"b;c\"", ';', '"'), (Strings{"ab;c"}));
}

TEST(BreakString, EmptyNullZeroAndSameCharacterArguments) {
  struct Case {
    const char* name;
    const char* text;
    char delimiter;
    char quote;
    Strings list;   // appended to a list
    Strings array;  // appended to an array
  };
  // A zero delimiter cuts nowhere, yet quotes are still taken out, so "a;b'c;d'" becomes "a;bc;d".
  // When quote and delimiter are the same character it acts as the quote: all three semicolons of
  // "a;b;;c" vanish and "abc" is left as one item.
  const Case cases[] = {
      {"null text", nullptr, ';', '\'', {}, {}},
      {"empty text", "", ';', '\'', {}, {""}},  // the array form appends one empty item
      {"zero delimiter", "a;b'c;d'", '\0', '\'', {"a;bc;d"}, {"a;bc;d"}},
      {"zero delimiter and quote", "a;b'c", '\0', '\0', {"a;b'c"}, {"a;b'c"}},
      {"quote equal to delimiter", "a;b;;c", ';', ';', {"abc"}, {"abc"}},
      {"only quotes", "'''", ';', '\'', {""}, {""}},
  };
  for (const Case& c : cases) {
    // The trace shows the name and not the text, because the text is null in one case.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BreakToList(c.text, c.delimiter, c.quote), c.list);
    EXPECT_EQ(BreakToArray(c.text, c.delimiter, c.quote), c.array);
  }
}

// The output is appended to, not cleared, so a caller that reuses a container must empty it first.
TEST(BreakString, AppendsAfterWhatTheOutputHolds) {
  CStringList list;
  list.AddTail("old");
  qevBreakString("a;b", ';', list);
  // Neither a null nor an empty text may add to the list or disturb it; the comparison below would
  // show an extra or a lost item.
  qevBreakString(nullptr, ';', list);
  qevBreakString("", ';', list);
  EXPECT_EQ(lindqar::test::Items(list), (Strings{"old", "a", "b"}));

  CStringArray array;
  array.Add("old");
  qevBreakString("a;b", ';', array);
  // In the array the empty text does leave a mark, which is the fourth, empty item wanted below.
  qevBreakString("", ';', array);
  EXPECT_EQ(lindqar::test::Items(array), (Strings{"old", "a", "b", ""}));
}

// ---- qevBreakString, a list of delimiters -------------------------------------------------

TEST(BreakString, ListOfDelimiters) {
  // This overload has rules of its own for empty items. A leading run gives none, a trailing run
  // gives one, and a quoted empty item is dropped, where the one-delimiter form keeps all three.
  // An element that is not exactly one character long spoils the whole call: with ";" and ";;"
  // nothing is split and nothing is added, although ";" alone would have cut "a;b".
  struct Case {
    const char* name;
    const char* text;
    Strings delimiters;
    char quote;
    Strings want;
  };
  const Case cases[] = {
      {"runs and ends", ";a,,b;", {";", ","}, '\0', {"a", "b", ""}},
      {"leading run gives no empty item", ",;,a", {";", ","}, '\0', {"a"}},
      {"trailing run gives one empty item", "a,;,", {";", ","}, '\0', {"a", ""}},
      {"no delimiter in the text", "abc", {";", ","}, '\0', {"abc"}},
      {"only delimiters", ";,;", {";", ","}, '\0', {""}},
      {"one delimiter", "a b  c", {" "}, '\0', {"a", "b", "c"}},
      {"quotes", "'a,b',c;'d", {";", ","}, '\'', {"a,b", "c", "d"}},
      {"empty quoted item is dropped", "a,'',b", {","}, '\'', {"a", "b"}},
      {"a two-character element", "a;b", {";", ";;"}, '\0', {}},
      {"an empty element", "a;b", {";", ""}, '\0', {}},
      {"empty delimiter list", "a;b", {}, '\0', {"a;b"}},
      {"empty text", "", {";"}, '\0', {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CStringList delimiters;
    Fill(delimiters, c.delimiters);
    CStringList out;
    // The item put in beforehand proves that the call appends, and it gives the cases that want no
    // items something to check: the output must come back just as it was.
    out.AddTail("kept");
    qevBreakString(c.text, &delimiters, out, c.quote);
    Strings want = {"kept"};
    want.insert(want.end(), c.want.begin(), c.want.end());
    EXPECT_EQ(lindqar::test::Items(out), want);
  }
  CStringList out;
  // The delimiters are passed by pointer, so there may be no list at all. That adds nothing,
  // unlike an empty list, which hands back the whole text as one item.
  qevBreakString("a;b", static_cast<const CStringList*>(nullptr), out);
  CStringList semicolon;
  semicolon.AddTail(";");
  qevBreakString(nullptr, &semicolon, out);
  EXPECT_TRUE(out.IsEmpty());
}

// ---- qevBreakString2 ----------------------------------------------------------------------

TEST(BreakString2, EveryDelimiterCuts) {
  // Here runs are not merged, so a non-empty text with n delimiters gives n + 1 items: "a;;b" has
  // two and gives three. There is no quote argument, and apostrophes are plain text. Beware of the
  // empty text: the list gets one empty item and the array none, the reverse of qevBreakString.
  struct Case {
    const char* text;
    Strings list;
    Strings array;
  };
  const Case cases[] = {
      {"a;;b", {"a", "", "b"}, {"a", "", "b"}},
      {";a", {"", "a"}, {"", "a"}},
      {"a;", {"a", ""}, {"a", ""}},
      {";", {"", ""}, {"", ""}},
      {"'a;b'", {"'a", "b'"}, {"'a", "b'"}},  // no quotes
      {" a ", {" a "}, {" a "}},
      {"", {""}, {}},  // an empty text: one empty item in a list, nothing in an array
      {nullptr, {}, {}},
  };
  for (const Case& c : cases) {
    // The last case has a null text, from which no std::string could be built, so a readable word
    // stands in for it.
    SCOPED_TRACE(c.text != nullptr ? c.text : "(null)");
    CStringList list;
    qevBreakString2(c.text, ';', list);
    EXPECT_EQ(lindqar::test::Items(list), c.list);
    CStringArray array;
    qevBreakString2(c.text, ';', array);
    EXPECT_EQ(lindqar::test::Items(array), c.array);
  }
  CStringList list;
  // A zero delimiter does not match the end of the text; the whole text comes back as one item.
  qevBreakString2("a;b", '\0', list);
  EXPECT_EQ(lindqar::test::Items(list), (Strings{"a;b"}));
}

// ---- qevMakeString ------------------------------------------------------------------------

TEST(MakeString, JoinsNonEmptyItemsAndWrapsInQuotes) {
  struct Case {
    const char* name;
    Strings items;
    char delimiter;
    char quote;
    const char* want;
  };
  // A delimiter is written only between items that are themselves written, so skipped empties
  // leave no doubled or leading delimiter. An item whose first character is the quote is taken as
  // quoted already and copied as it is, even without a closing quote: "'d" stays "'d".
  const Case cases[] = {
      {"empties skipped", {"", "b", "", "c"}, ';', '\0', "b;c"},
      {"quoted", {"", "b", "", "c"}, ';', '\'', "'b';'c'"},
      {"an item that begins with the quote", {"b", "'d"}, ';', '\'', "'b';'d"},
      {"a quote elsewhere is still wrapped", {"x'y"}, ';', '\'', "'x'y'"},
      {"delimiter inside an item is not escaped", {"a;b", "c"}, ';', '\0', "a;b;c"},
      {"one item", {"a"}, ',', '"', "\"a\""},
      {"empty input", {}, ';', '\'', ""},
      {"all empty", {"", ""}, ';', '\'', ""},
      {"white space kept", {" a ", " "}, ';', '\0', " a ; "},
      {"zero delimiter concatenates", {"a", "b"}, '\0', '\0', "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CStringList list;
    Fill(list, c.items);
    // Starting from a filled string shows that the result replaces the old output, also when there
    // is nothing to join and the result is empty.
    CString fromList = "previous output";
    qevMakeString(list, c.delimiter, fromList, c.quote);
    EXPECT_STREQ(fromList, c.want);
    // The string comparison stops at the first zero byte, so the length is checked as well; it
    // would expose extra characters counted behind the visible text.
    EXPECT_EQ(fromList.GetLength(), static_cast<int>(std::string(c.want).size()));

    CStringArray array;
    Fill(array, c.items);
    CString fromArray = "previous output";
    qevMakeString(array, c.delimiter, fromArray, c.quote);
    EXPECT_STREQ(fromArray, c.want);
  }
}

// The round trip holds because no item is empty and none contains the double quote. Empty items
// would be skipped by the join, and an inner quote is not escaped. The backslash in the first item
// is an ordinary character to both functions.
TEST(MakeString, InvertsBreakStringForQuotedItems) {
  CStringList items;
  Fill(items, {"C:\\a;b", "plain", "with space"});
  CString joined;
  qevMakeString(items, ';', joined, '"');
  EXPECT_STREQ(joined, "\"C:\\a;b\";\"plain\";\"with space\"");
  EXPECT_EQ(BreakToList(joined, ';', '"'), (Strings{"C:\\a;b", "plain", "with space"}));
}

// The join writes the first half of the items from the front and the rest from the back:
// every count, with empty items anywhere (at the seam too), against the join written out
// item by item.
TEST(MakeString, AgreesWithItemByItemJoin) {
  // A plain model of the join. Every item that is not skipped adds at least one character, so a
  // non-empty result means that an item was written before and a delimiter is due. Skipping
  // empties first also makes sure that item[0] is a real character.
  const auto reference = [](const Strings& items, char delimiter, char quote) {
    std::string out;
    for (const std::string& item : items) {
      if (item.empty()) continue;
      if (!out.empty() && delimiter != '\0') out += delimiter;
      out += quote != '\0' && item[0] != quote ? quote + item + quote : item;
    }
    return out;
  };
  // The seed is fixed, and numbers are reduced with % instead of a library distribution, so the
  // same cases come up on every run and a failing round can be repeated.
  std::mt19937 rng(3);
  // The empty piece is listed twice to make about a third of the items empty; "'q" begins with the
  // quote and so covers the branch that does not wrap.
  const char* const pieces[] = {"", "", "a", "bc", "'q", "long item"};
  for (int round = 0; round < 2000; ++round) {
    Strings items(rng() % 10);
    for (std::string& item : items) item = pieces[rng() % 6];
    // The literal is used as an array of three characters, with the written zero at index 2 as a
    // valid choice. The quote below is drawn the same way from two.
    const char delimiter = "; \0"[rng() % 3];
    const char quote = "\0'"[rng() % 2];
    // std::to_string prints the characters as numbers, so a zero delimiter or quote shows as 0 and
    // puts no zero byte in the message.
    SCOPED_TRACE(::testing::PrintToString(items) + " delimiter " + std::to_string(delimiter) + " quote " +
                 std::to_string(quote));
    const std::string want = reference(items, delimiter, quote);
    CStringList list;
    Fill(list, items);
    CString fromList;
    qevMakeString(list, delimiter, fromList, quote);
    ASSERT_EQ(fromList.str(), want);
    CStringArray array;
    Fill(array, items);
    CString fromArray;
    qevMakeString(array, delimiter, fromArray, quote);
    ASSERT_EQ(fromArray.str(), want);
  }
}

// The result is made aside: an item that is the output itself is joined as it was.
TEST(MakeString, OutputMayBeOneOfTheItems) {
  CStringArray array;
  Fill(array, {"a", "b", "c"});
  // The output is the array's own second item. Its old value "b" has to be read before it is
  // overwritten, otherwise the middle of "a;b;c" would be lost.
  qevMakeString(array, ';', array.ElementAt(1), '\0');
  EXPECT_EQ(lindqar::test::Items(array), (Strings{"a", "a;b;c", "c"}));
  CStringList list;
  Fill(list, {"x", "y"});
  // The same for a list, with the output at the head, which is the first item to be read.
  qevMakeString(list, ',', list.GetHead(), '\'');
  EXPECT_EQ(lindqar::test::Items(list), (Strings{"'x','y'", "y"}));
}

// ---- editing a delimited string -----------------------------------------------------------

struct EditCase {
  // The text before the edit, the item handed to the function, which may be null, and the whole
  // text wanted afterwards.
  const char* text;
  const char* item;
  const char* want;
};

// Empty items go only when a match is found, because only then is the text rewritten: ";a;;b;c;"
// without "b" becomes "a;c". If the item is absent, empty or null, the text keeps its runs and its
// end delimiters.
TEST(RemoveString, RemovesTheFirstEqualItemAndEveryEmptyOne) {
  const EditCase cases[] = {
      {";a;;b;c;", "b", "a;c"},
      {"a;b;a", "a", "b;a"},  // only the first
      {"only", "only", ""},
      {";a;;x;", "b", ";a;;x;"},  // absent: untouched, runs included
      {"ab;c", "b", "ab;c"},      // whole items only
      {"A;a", "a", "A"},          // exact comparison
      {"a;b", "", "a;b"},
      {"a;b", nullptr, "a;b"},
      {"", "a", ""},
      {" a ;b", " a ", "b"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " - " + (c.item != nullptr ? c.item : "(null)"));
    // The functions edit their argument in place, so each case works on a copy of its own.
    CString text(c.text);
    qevRemoveString(text, ';', c.item);
    EXPECT_STREQ(text, c.want);
  }
}

// The delimiter is written whenever the text is not empty, without a look at how it ends, so "a;"
// plus "b" gives "a;;b". An empty or null item adds nothing, not even a delimiter.
TEST(AppendString, AppendsAfterADelimiter) {
  const EditCase cases[] = {
      {"", "a", "a"},
      {"a", "b", "a;b"},
      {"a;b", "b", "a;b;b"},  // duplicates are not looked for
      {"a;", "b", "a;;b"},
      {"a", "", "a"},
      {"a", nullptr, "a"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " + " + (c.item != nullptr ? c.item : "(null)"));
    CString text(c.text);
    qevAppendString(text, ';', c.item);
    EXPECT_STREQ(text, c.want);
  }
  CString joined("a");
  qevAppendString(joined, '\0', "b");
  EXPECT_STREQ(joined, "ab");
  // Makes sure that the zero delimiter was left out and not stored as a character that counts
  // towards the length.
  EXPECT_EQ(joined.GetLength(), 2);
}

// "Unique" follows the textual rule of qevIsStringInList, not a comparison of whole items. "ab;"
// contains "b;", so "b" is taken as present and not added to "ab"; "ba;c;" does not contain it, so
// there it is appended.
TEST(AddStringUnique, AppendsOnlyWhatTheMembershipTestMisses) {
  const EditCase cases[] = {
      {"a;b", "c", "a;b;c"},
      {"a;b", "b", "a;b"},
      {"ab", "b", "ab"},  // the test is textual: "b" ends "ab"
      {"a;b", "a", "a;b"},
      {"ba;c", "b", "ba;c;b"},
      {"", "a", "a"},
      {"a", "", "a"},
      {"a", nullptr, "a"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " + " + (c.item != nullptr ? c.item : "(null)"));
    CString text(c.text);
    qevAddStringUnique(text, ';', c.item);
    EXPECT_STREQ(text, c.want);
  }
}

// The answer is 1 when item + delimiter occurs in text + delimiter. "x;a;b;" contains "a;b;", but
// "a;bc;" does not contain "b;". Empty and null items are an exception and give 0, although a bare
// ";" would be found.
TEST(IsStringInList, TextualSearchOfItemAndDelimiter) {
  struct Case {
    const char* text;
    const char* item;
    char delimiter;
    int want;
  };
  const Case cases[] = {
      {"a;b", "a", ';', 1},
      {"a;b", "b", ';', 1},
      {"a;b", "c", ';', 0},
      {"ab;c", "b", ';', 1},     // matches the end of a longer item
      {"x;a;b", "a;b", ';', 1},  // matches across items
      {"a;bc", "b", ';', 0},
      {"", "a", ';', 0},
      {"a", "", ';', 0},
      {"a", nullptr, ';', 0},
      {"A;B", "a", ';', 0},  // case-sensitive
      {"a,b", "a", ',', 1},
      {"a;b", "a", '\0', 1},  // zero delimiter: a plain search
      {"a;b", "x", '\0', 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " ? " + (c.item != nullptr ? c.item : "(null)"));
    const CString text(c.text);
    EXPECT_EQ(qevIsStringInList(text, c.delimiter, c.item), c.want);
    EXPECT_STREQ(text, c.text);
  }
}

// Periodic and random texts give the answer of a plain search for item + delimiter in
// text + delimiter (which takes the product of their lengths on "aaa...ab" in "aaa...a").
TEST(IsStringInList, LongAndPeriodicTextsAnswerAsAPlainSearch) {
  const std::string as(100000, 'a');
  // Long inputs with long partial matches. In the first, each of some 50,000 starting points
  // agrees for 50,000 letters before it fails. The wanted answers are 0, 1, 1 and 0 in the order
  // of the cases.
  const struct {
    const char* name;
    std::string text, item;
  } cases[] = {
      {"an item one letter off a long run", as, std::string(50000, 'a') + "b"},
      {"the run itself", as, std::string(50000, 'a')},
      {"a period that breaks at its end", std::string(60000, 'x') + "ab", std::string(30000, 'x') + "ab"},
      {"items of a repeated pair",
       [] {
         std::string pairs;
         for (int i = 0; i < 20000; ++i) pairs += "ab;";
         return pairs;
       }(),
       "ab;ab;ab;ab;abb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool plain = (c.text + ";").find(c.item + ";") != std::string::npos;
    EXPECT_EQ(qevIsStringInList(CString(c.text.c_str()), ';', c.item.c_str()), plain ? 1 : 0);
  }
  std::mt19937 random(5);
  for (int round = 0; round < lindqar::test::RandomCases(20000); ++round) {
    std::string text, item;
    for (std::size_t n = random() % 30; n > 0; --n) text += "ab;"[random() % 3];
    // The item has at least one letter, because an empty item gives 0 where the plain search would
    // find it.
    for (std::size_t n = 1 + random() % 6; n > 0; --n) item += "ab;"[random() % 3];
    SCOPED_TRACE(text + " ? " + item);
    // 'b' is also a letter of the random texts, so the delimiter turns up inside texts and items
    // as often as any other character.
    for (const char delimiter : {';', 'b', '\0'}) {
      const std::string tail = delimiter == '\0' ? "" : std::string(1, delimiter);
      const bool plain = (text + tail).find(item + tail) != std::string::npos;
      ASSERT_EQ(qevIsStringInList(CString(text.c_str()), delimiter, item.c_str()), plain ? 1 : 0);
    }
  }
}

// ---- preference lists ---------------------------------------------------------------------

TEST(ConvertListFromPref, SplitsEveryEntryIntoTheClearedOutput) {
  // Each entry is split as qevBreakString splits into a list, and the pieces of all entries follow
  // one another. Nothing forces pairs: "alone" gives one item and "a;b;c" three, so the output may
  // have an odd count.
  struct Case {
    const char* name;
    Strings prefs;
    Strings want;
  };
  const Case cases[] = {
      {"pairs", {"key;value", "k2;v2"}, {"key", "value", "k2", "v2"}},
      {"empty value", {"key;"}, {"key", ""}},
      {"empty entry gives nothing", {"", "a;b"}, {"a", "b"}},
      {"several delimiters", {"a;b;c"}, {"a", "b", "c"}},
      {"a run is one cut", {"k;;v"}, {"k", "v"}},
      {"no delimiter", {"alone"}, {"alone"}},
      {"empty list", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CStringList prefs;
    Fill(prefs, c.prefs);
    CStringList out;
    // An item that must be gone afterwards: unlike the splitting functions, the conversions clear
    // their output first.
    out.AddTail("stale");
    qevConvertListFromPref(prefs, out, ';');
    EXPECT_EQ(lindqar::test::Items(out), c.want);
    EXPECT_EQ(lindqar::test::Items(prefs), c.prefs);
  }
}

TEST(ConvertListToPref, JoinsPairsIntoTheClearedOutput) {
  // Takes the flat list two items at a time. The delimiter is written even when one half is empty,
  // as in "kb;" and ";v", which keeps the place of the missing half.
  struct Case {
    const char* name;
    Strings flat;
    Strings want;
  };
  const Case cases[] = {
      {"pairs", {"ka", "one", "kb", ""}, {"ka;one", "kb;"}},
      {"empty key", {"", "v"}, {";v"}},
      {"empty list", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CStringList flat;
    Fill(flat, c.flat);
    CStringList out;
    out.AddTail("stale");
    qevConvertListToPref(flat, out, ';');
    EXPECT_EQ(lindqar::test::Items(out), c.want);
    EXPECT_EQ(lindqar::test::Items(flat), c.flat);
  }
}

// The delimiter kept in "kb;" is what brings the empty value back, so the count stays even. A
// value that holds the delimiter itself would not survive, since the way back cuts there too.
TEST(ConvertListToPref, RoundTripGivesTheEmptyValueBack) {
  CStringList flat;
  Fill(flat, {"ka", "one", "kb", ""});
  CStringList prefs;
  qevConvertListToPref(flat, prefs, ';');
  CStringList back;
  qevConvertListFromPref(prefs, back, ';');
  EXPECT_EQ(lindqar::test::Items(back), (Strings{"ka", "one", "kb", ""}));
}

// The function writes pairs as it goes and throws on reaching the item without a partner. A caller
// that catches the exception therefore finds the complete pairs in the output, not the old
// contents.
TEST(ConvertListToPref, OddCountKeepsThePairsAndThrowsInvalidArg) {
  CStringList flat;
  Fill(flat, {"a", "1", "b", "2", "lonely"});
  CStringList out;
  try {
    qevConvertListToPref(flat, out, ';');
    ADD_FAILURE() << "no exception for an odd list";
  } catch (CInvalidArgException* e) {
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
    // The exception is thrown as a pointer in the MFC manner, so the handler has to release it.
    e->Delete();
  }
  EXPECT_EQ(lindqar::test::Items(out), (Strings{"a;1", "b;2"}));

  CStringList single;
  single.AddTail("x");
  // The output still holds the two pairs from above as well. That it ends up empty shows that
  // clearing comes before the throw, even when there is no pair to write.
  out.AddTail("stale");
  try {
    qevConvertListToPref(single, out, ';');
    ADD_FAILURE() << "no exception for a single entry";
  } catch (CException* e) {
    e->Delete();
  }
  EXPECT_TRUE(out.IsEmpty());
}

// ---- very long items ------------------------------------------------------------------------

TEST(Delimited, ItemsOfAnyLengthAreNeverCut) {
  // Both lengths exceed 65,535, so a 16-bit length or a fixed buffer would show, and the different
  // letters reveal a cut in the wrong place.
  const std::string a(100000, 'a');
  const std::string b(150000, 'b');
  const std::string text = a + ";" + b;
  // The quotes cover the only delimiter, so this must come back as one item of 250,001 characters.
  const std::string quoted = "'" + a + ";" + b + "'";

  EXPECT_EQ(BreakToList(text.c_str(), ';', '\0'), (Strings{a, b}));
  EXPECT_EQ(BreakToList(text.c_str(), ';', '\''), (Strings{a, b}));
  EXPECT_EQ(BreakToList(quoted.c_str(), ';', '\''), (Strings{a + ";" + b}));
  EXPECT_EQ(BreakToArray(text.c_str(), ';', '\''), (Strings{a, b}));
  EXPECT_EQ(BreakToArray(quoted.c_str(), ';', '\''), (Strings{a + ";" + b}));

  CStringList set;
  set.AddTail(";");
  CStringList fromSet;
  qevBreakString(quoted.c_str(), &set, fromSet, '\'');
  EXPECT_EQ(lindqar::test::Items(fromSet), (Strings{a + ";" + b}));

  CStringList list2;
  qevBreakString2(text.c_str(), ';', list2);
  EXPECT_EQ(lindqar::test::Items(list2), (Strings{a, b}));
  CStringArray array2;
  qevBreakString2(text.c_str(), ';', array2);
  EXPECT_EQ(lindqar::test::Items(array2), (Strings{a, b}));

  CString joined;
  qevMakeString(list2, ';', joined, '\'');
  // The 5 is four quote characters and one delimiter, which makes 250,005 in all.
  EXPECT_EQ(joined.GetLength(), static_cast<int>(a.size() + b.size() + 5));

  CString delimited(text.c_str());
  EXPECT_EQ(qevIsStringInList(delimited, ';', b.c_str()), 1);
  // Removing the first item takes its delimiter along, so the second is left without a leading
  // ";".
  qevRemoveString(delimited, ';', a.c_str());
  EXPECT_EQ(delimited.str(), b);
}

}  // namespace
