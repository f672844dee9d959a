// SPDX-License-Identifier: MIT
// The list sorts and the quicksort: examples, stack depth, agreement with reference sorts.
#include <lindqar/strings.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "strings/sorting/natural_exchange.h"
#include "strings/sorting/sort_keys.h"
#include "tests/strings/reference_ordering.h"
#include "tests/support/case_count.h"
#include "tests/support/containers.h"

namespace {

using lindqar::qevAlphaSortStrings;
using lindqar::qevQuickSortStrings;
using lindqar::qevSortStrings;
using lindqar::test::Fill;
using Items = std::vector<std::string>;

std::string Joined(const Items& items) {
  std::string s;
  for (const std::string& item : items) s += item + ",";
  return s;
}

enum class Sort { kBytes, kIgnoreCase, kNaturalUp, kNaturalDown };

void SortList(CStringList& list, Sort sort) {
  switch (sort) {
    case Sort::kBytes: qevSortStrings(&list, 1); break;
    case Sort::kIgnoreCase: qevSortStrings(&list, 0); break;
    case Sort::kNaturalUp: qevAlphaSortStrings(&list, 1); break;
    case Sort::kNaturalDown: qevAlphaSortStrings(&list, 0); break;
  }
}

void RefSortList(CStringList& list, Sort sort) {
  switch (sort) {
    case Sort::kBytes: lindqar::test::RefSortStrings(list, 1); break;
    case Sort::kIgnoreCase: lindqar::test::RefSortStrings(list, 0); break;
    case Sort::kNaturalUp: lindqar::test::RefAlphaSortStrings(list, 1); break;
    case Sort::kNaturalDown: lindqar::test::RefAlphaSortStrings(list, 0); break;
  }
}

Items Sorted(const Items& items, Sort sort) {
  CStringList list;
  Fill(list, items);
  SortList(list, sort);
  return lindqar::test::Items(list);
}

struct ListCase {
  Items in;
  Sort sort;
  Items out;
};

TEST(Ordering, ListSortExamples) {
  const ListCase cases[] = {
      {{"file10", "file2", "file1", "file2b", "file3"},
       Sort::kNaturalUp,
       {"file1", "file2", "file2b", "file3", "file10"}},
      {{"file10", "file2", "file1", "file2b", "file3"},
       Sort::kNaturalDown,
       {"file10", "file3", "file2b", "file2", "file1"}},
      {{"b", "a2", "a10", "a1"}, Sort::kNaturalUp, {"a1", "a2", "a10", "b"}},
      {{"b", "A", "a", "B", "c"}, Sort::kBytes, {"A", "B", "a", "b", "c"}},
      {{"b", "A", "a", "B", "c"}, Sort::kIgnoreCase, {"A", "a", "b", "B", "c"}},
      // Descending natural order swaps tied texts as well: "Abc" and "abd" trade places.
      {{"Abc", "abd"}, Sort::kNaturalDown, {"abd", "Abc"}},
      {{"abd", "Abc"}, Sort::kNaturalDown, {"Abc", "abd"}},
      {{"Abc", "abd"}, Sort::kNaturalUp, {"Abc", "abd"}},
      {{}, Sort::kNaturalUp, {}},
      {{"only"}, Sort::kIgnoreCase, {"only"}},
      {{"b", "", "a"}, Sort::kBytes, {"", "a", "b"}},
      {{"\xe9", "z", "\x80"}, Sort::kBytes, {"z", "\x80", "\xe9"}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(Joined(c.in) + " sort " + std::to_string(static_cast<int>(c.sort)));
    EXPECT_EQ(Sorted(c.in, c.sort), c.out);
  }
}

TEST(Ordering, ListSortsMoveTextsNotNodes) {
  for (Sort sort : {Sort::kBytes, Sort::kIgnoreCase, Sort::kNaturalUp, Sort::kNaturalDown}) {
    CStringList list;
    Fill(list, {"c", "B", "a", "b"});
    std::vector<POSITION> before;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr; list.GetNext(pos)) before.push_back(pos);
    SortList(list, sort);
    std::vector<POSITION> after;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr; list.GetNext(pos)) after.push_back(pos);
    EXPECT_EQ(after, before);
  }
}

TEST(Ordering, QuickSortExamples) {
  struct Case {
    int last;
    Items out;
  };
  const Case cases[] = {
      {4, {"A", "B", "a", "b", "c"}},
      {2, {"A", "a", "b", "B", "c"}},
      {1, {"A", "b", "a", "B", "c"}},
      {0, {"b", "A", "a", "B", "c"}},
      {-3, {"b", "A", "a", "B", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    CStringArray array;
    Fill(array, {"b", "A", "a", "B", "c"});
    qevQuickSortStrings(array, c.last);
    EXPECT_EQ(lindqar::test::Items(array), c.out);
  }
}

TEST(Ordering, QuickSortPastTheEndThrowsAndMovesNothing) {
  for (int last : {5, 6, 1000}) {
    SCOPED_TRACE(last);
    CStringArray array;
    Fill(array, {"b", "A", "a", "B", "c"});
    try {
      qevQuickSortStrings(array, last);
      ADD_FAILURE() << "no exception";
    } catch (CInvalidArgException* e) {
      e->Delete();
    }
    EXPECT_EQ(lindqar::test::Items(array), (Items{"b", "A", "a", "B", "c"}));
  }
  CStringArray empty;
  qevQuickSortStrings(empty, 0);  // below 1: nothing is read
  EXPECT_EQ(empty.GetSize(), 0);
}

// Sorted and reverse-sorted input is the worst case of a last-element pivot; a depth of one
// call per element would overflow the stack here.
TEST(Ordering, QuickSortOfOrderedInputStaysShallow) {
  const int n = 200000;
  for (bool reverse : {false, true}) {
    SCOPED_TRACE(reverse);
    CStringArray array;
    for (int k = 0; k < n; ++k) {
      CString s;
      s.Format("item%07d", reverse ? n - k : k);
      array.Add(s);
    }
    qevQuickSortStrings(array, n - 1);
    for (int k = 1; k < n; ++k) ASSERT_LT(array[k - 1].Compare(array[k]), 0) << k;
  }
}

// A source of random lists: texts of up to `maxLength` characters of `alphabet`, up to
// `maxItems` of them, `rounds` lists.
struct Source {
  const char* name;
  std::string alphabet;
  int maxItems;
  int maxLength;
  int rounds;
};

std::string RandomText(std::mt19937& rng, const std::string& alphabet, int maxLength) {
  std::string s;
  const int length = static_cast<int>(rng() % (maxLength + 1));
  for (int k = 0; k < length; ++k) s += alphabet[rng() % alphabet.size()];
  return s;
}

Items RandomItems(std::mt19937& rng, const Source& source) {
  Items items(rng() % (source.maxItems + 1));
  for (std::string& s : items) s = RandomText(rng, source.alphabet, source.maxLength);
  return items;
}

// Lists long enough that the sorts' scratch arrays ask for large pages: texts of lower-case
// letters, where every order the sorts use is byte order and equal texts are identical, so
// each sort must give std::sort's result (reversed, descending).
TEST(Ordering, ListSortsOfLongListsAgreeWithStdSort) {
  std::mt19937 rng(22);
  Items items(150000);
  for (std::string& s : items) s = RandomText(rng, "abcdefgh", 12);
  Items expected = items;
  std::sort(expected.begin(), expected.end());
  for (const Sort sort : {Sort::kBytes, Sort::kIgnoreCase, Sort::kNaturalUp, Sort::kNaturalDown}) {
    SCOPED_TRACE(static_cast<int>(sort));
    const Items sorted = Sorted(items, sort);
    if (sort == Sort::kNaturalDown) {
      EXPECT_TRUE(std::equal(sorted.rbegin(), sorted.rend(), expected.begin(), expected.end()));
    } else {
      EXPECT_TRUE(sorted == expected);
    }
  }
}

// Random lists from small alphabets against the exchange sort run step by step. The full
// alphabet makes ties of every kind (case variants, equal numbers with other zeros,
// separators against the end); the tie-free one makes lists that no two different texts
// tie in, the case the sorts take a shortcut for.
TEST(Ordering, ListSortsAgreeWithStepByStepExchangeSort) {
  const Source sources[] = {
      {"full", "aAbB0012789/[\\*?-\xe9", 9, 5, 3000},
      {"case", "aAbBcC", 12, 3, 3000},
      {"digits", "a0012/", 12, 4, 3000},
      {"tie-free", "abc123_.", 40, 4, 3000},
      // Long enough for the sorts to take their paths for long lists.
      {"long case", "aAbBc", 150, 3, 40},
      {"long full", "aAb01/[", 150, 4, 40},
  };
  std::mt19937 rng(7);
  for (const Source& source : sources) {
    for (int round = 0; round < lindqar::test::RandomCases(source.rounds); ++round) {
      const Items items = RandomItems(rng, source);
      for (Sort sort : {Sort::kBytes, Sort::kIgnoreCase, Sort::kNaturalUp, Sort::kNaturalDown}) {
        SCOPED_TRACE(std::string(source.name) + ": " + Joined(items) + " sort " +
                     std::to_string(static_cast<int>(sort)));
        CStringList expected;
        Fill(expected, items);
        RefSortList(expected, sort);
        ASSERT_EQ(Sorted(items, sort), lindqar::test::Items(expected));
      }
    }
  }
}

// A descending input with case variants makes every pass long.
TEST(Ordering, DescendingInputWithTiesAgreesWithExchangeSort) {
  Items items;
  for (int k = 300; k > 0; --k) {
    items.push_back("n" + std::to_string(1000 + k));
    if (k % 10 == 0) items.push_back("N" + std::to_string(1000 + k));
    if (k % 7 == 0) items.push_back("an" + std::to_string(1000 + k));
  }
  for (Sort sort : {Sort::kIgnoreCase, Sort::kNaturalUp, Sort::kNaturalDown}) {
    SCOPED_TRACE(static_cast<int>(sort));
    CStringList expected;
    Fill(expected, items);
    RefSortList(expected, sort);
    EXPECT_EQ(Sorted(items, sort), lindqar::test::Items(expected));
  }
}

Items SortedBytes(const Items& items, Sort sort) {
  CStringList list;
  lindqar::test::FillBytes(list, items);
  SortList(list, sort);
  return lindqar::test::ItemBytes(list);
}

Items RefSortedBytes(const Items& items, Sort sort) {
  CStringList list;
  lindqar::test::FillBytes(list, items);
  RefSortList(list, sort);
  return lindqar::test::ItemBytes(list);
}

// Texts that hold a zero byte inside compare as the text before it, yet are items of their
// own: the exchange sort moves "b\0x" and "b\0y" as two tied texts, not as one.
TEST(Ordering, TextsThatDifferAfterAZeroByteMoveAsTheExchangeSortMovesThem) {
  using namespace std::string_literals;
  EXPECT_EQ(SortedBytes({"b\0x"s, "b\0y"s, "a"}, Sort::kNaturalUp), (Items{"a", "b\0y"s, "b\0x"s}));
  Items blanks(17, "");
  blanks[15] = "\0"s;
  Items expected(17, "");
  expected[1] = "\0"s;
  EXPECT_EQ(SortedBytes(blanks, Sort::kNaturalDown), expected);
  EXPECT_EQ(RefSortedBytes(blanks, Sort::kNaturalDown), expected);
}

// Random lists of texts with zero bytes inside, every sort against the exchange sort.
TEST(Ordering, ListSortsOfTextsWithZeroBytesAgreeWithExchangeSort) {
  const Source sources[] = {
      {"zeros", std::string("aAb0\0\0", 6), 12, 4, 4000},
      {"zeros and ties", std::string("aA1/\0", 5), 30, 5, 1500},
      {"long", std::string("aAbB01/\0", 9), 150, 5, 40},
  };
  std::mt19937 rng(25);
  for (const Source& source : sources) {
    for (int round = 0; round < lindqar::test::RandomCases(source.rounds); ++round) {
      const Items items = RandomItems(rng, source);
      for (Sort sort : {Sort::kBytes, Sort::kIgnoreCase, Sort::kNaturalUp, Sort::kNaturalDown}) {
        SCOPED_TRACE(std::string(source.name) + " round " + std::to_string(round) + " sort " +
                     std::to_string(static_cast<int>(sort)));
        ASSERT_EQ(SortedBytes(items, sort), RefSortedBytes(items, sort));
      }
    }
  }
}

// Texts that share long beginnings (cut from a few long words, digits among their letters,
// so that the common part ends inside numbers too) with short random ends: the sorts pick
// their comparisons up where the shared part ends, past the 16 bytes of the key prefixes.
TEST(Ordering, SortsOfTextsWithLongSharedBeginningsAgreeWithReferences) {
  std::mt19937 rng(31);
  const std::string alphabet = "aAb0129/";
  Items bases(3);
  for (std::string& base : bases) base = RandomText(rng, alphabet, 60) + std::string(40, 'a');
  for (int round = 0; round < 300; ++round) {
    Items items(rng() % 60);
    for (std::string& s : items) {
      s = bases[rng() % bases.size()].substr(0, 12 + rng() % 40) + RandomText(rng, alphabet, 4);
    }
    for (Sort sort : {Sort::kBytes, Sort::kIgnoreCase, Sort::kNaturalUp, Sort::kNaturalDown}) {
      SCOPED_TRACE(Joined(items) + " sort " + std::to_string(static_cast<int>(sort)));
      CStringList expected;
      Fill(expected, items);
      RefSortList(expected, sort);
      ASSERT_EQ(Sorted(items, sort), lindqar::test::Items(expected));
    }
    if (items.size() < 2) continue;
    CStringArray expected;
    Fill(expected, items);
    lindqar::test::RefPartition(expected, 0, static_cast<int>(items.size()) - 1);
    CStringArray actual;
    Fill(actual, items);
    qevQuickSortStrings(actual, static_cast<int>(items.size()) - 1);
    ASSERT_EQ(lindqar::test::Items(actual), lindqar::test::Items(expected));
  }
}

Items NaturalSorted(Items items, int ascending) {
  lindqar::test::RefAlphaSortStrings(items, ascending);
  return items;
}

// The ascending natural sort with the turns of every tied node counted on the rebuilt ring,
// the way only nodes that turn far take (and lists that long are too long for the passes).
Items NaturalSortedByCounting(const Items& items) {
  lindqar::sortkey::Entries entries;
  for (std::size_t k = 0; k < items.size(); ++k) {
    entries.push_back({lindqar::sortkey::TokenKeyPrefix(items[k].c_str()), items[k], k});
  }
  Items sorted;
  for (const std::size_t index :
       lindqar::exchange::SortNatural(std::move(entries), true, lindqar::exchange::TurnCounting::RebuiltRing)) {
    sorted.push_back(items[index]);
  }
  return sorted;
}

// Natural order of lists rich in ties of every kind: case variants, separators against
// each other and the end, equal numbers written with other zeros, and ties nested inside
// the parts of other ties. Where tied texts end depends on the whole list, so lists of
// many shapes are checked against the exchange sort's passes, run one by one.
TEST(Ordering, NaturalSortOfTieRichListsAgreesWithExchangeSort) {
  const Source sources[] = {
      {"separators", "aAbB01/[\\", 12, 6, 120000},
      {"case", "aAbB", 30, 5, 30000},
      {"zeros", "aA01/", 40, 6, 15000},
      {"long", "aAbB01/[\\", 200, 6, 600},
  };
  std::mt19937 rng(16);
  for (const Source& source : sources) {
    for (int round = 0; round < lindqar::test::RandomCases(source.rounds); ++round) {
      const Items items = RandomItems(rng, source);
      for (int ascending : {1, 0}) {
        SCOPED_TRACE(std::string(source.name) + ": " + Joined(items) + " ascending " + std::to_string(ascending));
        const Items expected = NaturalSorted(items, ascending);
        ASSERT_EQ(Sorted(items, ascending != 0 ? Sort::kNaturalUp : Sort::kNaturalDown), expected);
        if (ascending != 0) {
          ASSERT_EQ(NaturalSortedByCounting(items), expected);
        }
      }
    }
  }
}

// Long lists: words with ties nested several letters deep, names whose numbers tie, ties
// nested 150 deep (each "aa...a" beside "aa...aA", whose part ties again inside), and a tie
// of two parts with many lower texts between its texts, so that its queue turns far (half
// round and more). Ascending, each is also sorted with every tied node's turns counted on
// the rebuilt ring, which the sort chooses only where walking them would cost more.
TEST(Ordering, NaturalSortOfLongTieRichListsAgreesWithExchangeSort) {
  std::mt19937 rng(17);
  Items words;
  for (int k = 0; k < 3000; ++k) words.push_back(RandomText(rng, "aAbBcC", 6));
  Items names;
  for (int k = 0; k < 3000; ++k) {
    names.push_back(RandomText(rng, "nN", 2) + std::string(rng() % 3, '0') + std::to_string(rng() % 40) +
                    RandomText(rng, "xX/", 2));
  }
  Items deep;
  for (int d = 0; d < 150; ++d) {
    for (const char* tail : {"", "Ab", "AB", "A07", "A7"}) deep.push_back(std::string(d, 'a') + tail);
  }
  std::shuffle(deep.begin(), deep.end(), rng);
  Items farTurns;
  for (int j = 0; j < 100; ++j) {
    farTurns.push_back((rng() % 2 == 0 ? "b" : "B") + RandomText(rng, "aA0", 3));
    const int lower = j / 2 + (j % 7 == 0 ? j + 1 : 0);
    for (int k = 0; k < lower; ++k) farTurns.push_back("a" + std::to_string(rng() % 1000));
  }
  // Texts cut from a few long words, some with a capital inside, with short ends of their
  // own (some tied, some with numbers), and lower texts between them: at each letter of a
  // word nearly all its texts go on together, a few part there.
  Items sharedWords;
  Items bases(3);
  for (std::string& base : bases) base = RandomText(rng, "abcdefghij", 400) + std::string(200, 'e');
  // Under an emulator fewer, as for the random cases.
  for (int k = 0; k < lindqar::test::RandomCases(2400); ++k) {
    const std::string& base = bases[rng() % bases.size()];
    std::string s = base.substr(0, 20 + rng() % 300);
    if (rng() % 2 == 0) {
      char& c = s[rng() % s.size()];
      c = static_cast<char>(c - 'a' + 'A');
    }
    sharedWords.push_back(s + RandomText(rng, "aAeE07", 3));
    if (rng() % 3 == 0) sharedWords.push_back(base.substr(0, rng() % 60) + "a" + std::to_string(rng() % 50));
  }
  // The same of letters alone, which the sort reads as one symbol per byte.
  Items sharedLetters;
  for (int k = 0; k < lindqar::test::RandomCases(2000); ++k) {
    std::string s = bases[1].substr(0, 20 + rng() % 300);
    if (rng() % 2 == 0) s[rng() % s.size()] -= 'a' - 'A';
    sharedLetters.push_back(s + RandomText(rng, "aAeE/", 3));
  }
  // The same with many lower texts after some of them: their queues turn many rounds.
  Items sharedFarTurns;
  for (int k = 0; k < lindqar::test::RandomCases(400); ++k) {
    std::string s = "b" + bases[0].substr(0, 5 + rng() % 200);
    if (rng() % 2 == 0) s[1 + rng() % (s.size() - 1)] -= 'a' - 'A';
    sharedFarTurns.push_back(s + RandomText(rng, "aA0", 2));
    if (rng() % 12 == 0) {
      for (int j = 0; j < 200; ++j) sharedFarTurns.push_back("a" + std::to_string(rng() % 100));
    }
  }
  // Texts of long words whose capitals fall on a few letters only: at each of those, many
  // texts part at once, their slots going round the queue side by side, turned by the
  // texts of lower words between them.
  Items sharedCapitals;
  for (int k = 0; k < lindqar::test::RandomCases(2000); ++k) {
    std::string s = bases[rng() % bases.size()].substr(0, 40 + rng() % 300);
    if (rng() % 2 == 0) s[10 + 3 * (rng() % 10)] -= 'a' - 'A';
    sharedCapitals.push_back(s + RandomText(rng, "aAeE", 3));
  }
  const std::pair<const char*, const Items*> lists[] = {{"words", &words},
                                                        {"names", &names},
                                                        {"deep", &deep},
                                                        {"far turns", &farTurns},
                                                        {"shared words", &sharedWords},
                                                        {"shared letters", &sharedLetters},
                                                        {"shared words, far turns", &sharedFarTurns},
                                                        {"shared capitals", &sharedCapitals}};
  for (const auto& [name, items] : lists) {
    for (int ascending : {1, 0}) {
      SCOPED_TRACE(std::string(name) + " ascending " + std::to_string(ascending));
      const Items expected = NaturalSorted(*items, ascending);
      EXPECT_EQ(Sorted(*items, ascending != 0 ? Sort::kNaturalUp : Sort::kNaturalDown), expected);
      if (ascending != 0) {
        EXPECT_EQ(NaturalSortedByCounting(*items), expected);
      }
    }
  }
}

TEST(Ordering, QuickSortAgreesWithStepByStepPartition) {
  const std::string alphabet = "aAb0\xe9";
  std::mt19937 rng(11);
  for (int round = 0; round < 5000; ++round) {
    Items items(rng() % 14);
    for (std::string& s : items) {
      const int length = static_cast<int>(rng() % 4);
      for (int k = 0; k < length; ++k) s += alphabet[rng() % alphabet.size()];
    }
    const int last = static_cast<int>(rng() % (items.size() + 2)) - 1;
    if (last >= static_cast<int>(items.size())) continue;
    SCOPED_TRACE(Joined(items) + " last " + std::to_string(last));
    CStringArray expected;
    Fill(expected, items);
    lindqar::test::RefPartition(expected, 0, last);
    CStringArray actual;
    Fill(actual, items);
    qevQuickSortStrings(actual, last);
    ASSERT_EQ(lindqar::test::Items(actual), lindqar::test::Items(expected));
  }
}

}  // namespace
