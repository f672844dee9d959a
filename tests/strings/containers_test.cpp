// SPDX-License-Identifier: MIT
// Comparing, copying and replacing string lists, pointer lists and maps, onto themselves too.
#include <lindqar/strings.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/containers.h"

namespace {

using lindqar::qevCompareLists;
using lindqar::qevCompareMaps;
using lindqar::qevCopyList;
using lindqar::qevCopyListUnique;
using lindqar::qevCopyMap;
using lindqar::qevReplaceList;
using lindqar::qevReplaceMap;
using lindqar::test::Fill;
using Items = std::vector<std::string>;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Pointer lists over a fixed pool of objects, written as letters: "aba" is &pool[0],
// &pool[1], &pool[0].
int pool[3];

// Each letter must be a, b or c, because it becomes an index into the three pool objects. This
// overload stands beside the Fill brought in for string lists.
void Fill(CPtrList& list, const std::string& letters) {
  for (char c : letters) list.AddTail(&pool[c - 'a']);
}

// The reverse of Fill: a pointer's distance from the start of the pool gives its letter, so the
// stored pointers must come from the pool. GetNext returns the element and moves pos on, which
// ends the loop after the tail.
std::string LettersOf(const CPtrList& list) {
  std::string letters;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    letters += static_cast<char>('a' + (static_cast<int*>(list.GetNext(pos)) - pool));
  }
  return letters;
}

// Entries are set in the order given, which the comparison test uses to get maps with different
// walk orders. A repeated key would keep its last value.
void Fill(CMapStringToString& map, const Entries& entries) {
  for (const auto& [key, value] : entries) map.SetAt(key.c_str(), value.c_str());
}

// The map's content as sorted key/value pairs, whatever its walk order.
Entries EntriesOf(const CMapStringToString& map) {
  Entries entries;
  CString key;
  CString value;
  for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
    // Fills key and value and moves pos to the next entry; pos becomes null after the last one.
    map.GetNextAssoc(pos, key, value);
    entries.emplace_back(key.str(), value.str());
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

// Returns the key the map's walk starts with. The map must not be empty, since GetNextAssoc needs
// a valid position.
std::string FirstWalked(const CMapStringToString& map) {
  CString key;
  CString value;
  POSITION pos = map.GetStartPosition();
  map.GetNextAssoc(pos, key, value);
  return key.str();
}

TEST(Containers, CompareStringLists) {
  struct Case {
    Items first;
    Items second;
    int equal;
  };
  // Order, case, trailing blanks and repetition all count. {"a"} against {"a", "a"} fails on
  // length alone, as the shared elements match.
  const Case cases[] = {
      {{}, {}, 1},
      {{"a", "b"}, {"a", "b"}, 1},
      {{"", ""}, {"", ""}, 1},
      {{"a", "b"}, {"b", "a"}, 0},
      {{"a"}, {"A"}, 0},
      {{"a"}, {"a", "a"}, 0},
      {{}, {"a"}, 0},
      {{"a", "b"}, {"a", "b "}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.first) + " vs " + testing::PrintToString(c.second));
    CStringList first;
    CStringList second;
    Fill(first, c.first);
    Fill(second, c.second);
    EXPECT_EQ(qevCompareLists(first, second), c.equal);
    // Run both ways round, so that a list which is only the beginning of the other is caught
    // whether it comes first or second.
    EXPECT_EQ(qevCompareLists(second, first), c.equal);
  }
}

TEST(Containers, ComparePointerLists) {
  struct Case {
    const char* first;
    const char* second;
    int equal;
  };
  // Pointers are compared, not what they point to: the pool's ints are all zero, so "ab" and "ac"
  // differ only by address.
  const Case cases[] = {{"", "", 1}, {"aba", "aba", 1}, {"ab", "ba", 0}, {"a", "aa", 0}, {"ab", "ac", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " vs " + c.second);
    CPtrList first;
    CPtrList second;
    Fill(first, c.first);
    Fill(second, c.second);
    EXPECT_EQ(qevCompareLists(first, second), c.equal);
  }
}

TEST(Containers, CompareStringMaps) {
  struct Case {
    Entries first;
    Entries second;
    int equal;
  };
  // Walk order must not matter, but the pairing must: {k1 v1, k2 v2} and {k1 v2, k2 v1} hold the
  // same keys and values and still differ. In the last row both entries join to "abc", so the maps
  // count as equal.
  const Case cases[] = {
      {{}, {}, 1},
      // Inserted in opposite orders, so the two maps are walked in different orders.
      {{{"k1", "v1"}, {"k2", "v2"}, {"k3", "v3"}}, {{"k3", "v3"}, {"k2", "v2"}, {"k1", "v1"}}, 1},
      {{{"k1", "v1"}, {"k2", "v2"}}, {{"k1", "v1"}, {"k2", "V2"}}, 0},
      {{{"k1", "v1"}, {"k2", "v2"}}, {{"k1", "v2"}, {"k2", "v1"}}, 0},
      {{{"k1", "v1"}}, {{"k1", "v1"}, {"k2", "v2"}}, 0},
      {{{"k", ""}}, {{"k", ""}}, 1},
      // Key and value are joined without a separator: where the key ends is not seen.
      {{{"ab", "c"}}, {{"a", "bc"}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.first) + " vs " + testing::PrintToString(c.second));
    CMapStringToString first;
    CMapStringToString second;
    Fill(first, c.first);
    Fill(second, c.second);
    EXPECT_EQ(qevCompareMaps(first, second), c.equal);
    // The swapped call catches a comparison that looks only for the first map's entries in the
    // second and misses extra ones.
    EXPECT_EQ(qevCompareMaps(second, first), c.equal);
  }
  CMapStringToString up;
  CMapStringToString down;
  Fill(up, {{"k1", "v1"}, {"k2", "v2"}, {"k3", "v3"}});
  Fill(down, {{"k3", "v3"}, {"k2", "v2"}, {"k1", "v1"}});
  // Guards the row with opposite insertion orders. If both maps were walked alike, that row would
  // also pass for a comparison that depends on walk order.
  EXPECT_NE(FirstWalked(up), FirstWalked(down)) << "the fixture must walk the maps in different orders";
}

// The value allows two objects with equal content at different addresses, which is what the
// address comparison has to tell apart.
struct Thing : CObject {
  explicit Thing(int v) : value(v) {}
  int value;
};

TEST(Containers, CompareObjectMapsByAddress) {
  Thing one(1);
  Thing two(2);
  Thing alsoOne(1);
  // Stores the object pointers as given. The objects are locals declared before the maps, so they
  // outlive them.
  auto make = [](std::vector<std::pair<const char*, CObject*>> entries, CMapStringToOb& map) {
    for (const auto& [key, object] : entries) map.SetAt(key, object);
  };
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, CObject*>> first;
    std::vector<std::pair<const char*, CObject*>> second;
    int equal;
  };
  // Keys are matched with their case, and objects by address: one and alsoOne both hold 1 and
  // still count as different. A null object is an ordinary value that equals another null.
  const Case cases[] = {
      {"empty", {}, {}, 1},
      {"same objects, other order", {{"a", &one}, {"b", &two}}, {{"b", &two}, {"a", &one}}, 1},
      {"equal content, other object", {{"a", &one}}, {{"a", &alsoOne}}, 0},
      {"objects swapped", {{"a", &one}, {"b", &two}}, {{"a", &two}, {"b", &one}}, 0},
      {"other key", {{"a", &one}}, {{"A", &one}}, 0},
      {"null objects", {{"a", nullptr}}, {{"a", nullptr}}, 1},
      {"more entries", {{"a", &one}}, {{"a", &one}, {"b", &one}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMapStringToOb first;
    CMapStringToOb second;
    make(c.first, first);
    make(c.second, second);
    EXPECT_EQ(qevCompareMaps(first, second), c.equal);
    EXPECT_EQ(qevCompareMaps(second, first), c.equal);
  }
}

TEST(Containers, CopyAppendsAndCopyUniqueSkipsHeldElements) {
  struct Case {
    Items source;
    Items destination;
    Items copied;
    Items copiedUnique;
  };
  // The unique copy also checks against what it has just added. For a, b, a into {b}: a is new, b
  // is held, and the second a is held by now, which leaves {b, a}. Matching is by case, so "A" is
  // added beside "a".
  const Case cases[] = {
      {{"a", "b", "a"}, {}, {"a", "b", "a"}, {"a", "b"}},
      {{"a", "b", "a"}, {"b"}, {"b", "a", "b", "a"}, {"b", "a"}},
      {{}, {"x", "x"}, {"x", "x"}, {"x", "x"}},  // duplicates already held stay
      {{"A", "a"}, {"a"}, {"a", "A", "a"}, {"a", "A"}},
      {{"", ""}, {}, {"", ""}, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.source) + " into " + testing::PrintToString(c.destination));
    CStringList source;
    Fill(source, c.source);
    CStringList copied;
    Fill(copied, c.destination);
    qevCopyList(source, copied);
    EXPECT_EQ(lindqar::test::Items(copied), c.copied);
    CStringList unique;
    // Starts again from the original destination, because the plain copy has already changed the
    // other list.
    Fill(unique, c.destination);
    qevCopyListUnique(source, unique);
    EXPECT_EQ(lindqar::test::Items(unique), c.copiedUnique);
    // Neither copy may take elements out of the source.
    EXPECT_EQ(lindqar::test::Items(source), c.source);
  }
}

TEST(Containers, PointerCopies) {
  struct Case {
    const char* source;
    const char* destination;
    const char* copied;
    const char* copiedUnique;
    const char* replaced;
  };
  // Second row: copying "aba" behind "b" gives "baba", the unique copy adds just a, and replacing
  // drops the b. The last row shows that an empty source leaves copies unchanged but makes a
  // replacement empty.
  const Case cases[] = {
      {"aba", "", "aba", "ab", "aba"},
      {"aba", "b", "baba", "ba", "aba"},
      {"", "cc", "cc", "cc", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " into " + c.destination);
    CPtrList source;
    Fill(source, c.source);
    CPtrList copied;
    Fill(copied, c.destination);
    qevCopyList(source, copied);
    EXPECT_EQ(LettersOf(copied), c.copied);
    CPtrList unique;
    Fill(unique, c.destination);
    qevCopyListUnique(source, unique);
    EXPECT_EQ(LettersOf(unique), c.copiedUnique);
    CPtrList replaced;
    Fill(replaced, c.destination);
    // The replace functions take the destination first, while the copy functions take the source
    // first. Both arguments have the same type, so the compiler will not notice a swap.
    EXPECT_EQ(qevReplaceList(replaced, source), 1);
    EXPECT_EQ(LettersOf(replaced), c.replaced);
  }
}

TEST(Containers, ReplaceListTakesTheSourceOnly) {
  CStringList source;
  Fill(source, {"a", "b"});
  CStringList destination;
  Fill(destination, {"x", "y", "z"});
  EXPECT_EQ(qevReplaceList(destination, source), 1);
  EXPECT_EQ(lindqar::test::Items(destination), (Items{"a", "b"}));
  CStringList empty;
  // An empty source is no failure: the old elements go and the result is still 1.
  EXPECT_EQ(qevReplaceList(destination, empty), 1);
  EXPECT_TRUE(destination.IsEmpty());
}

// The same container as source and destination.
TEST(Containers, SelfCopiesAndReplaces) {
  CStringList list;
  Fill(list, {"a", "b", "a"});
  // The list grows while it is being read, so a walk that ran until the tail would keep meeting
  // its own additions. The copy has to stop after the three elements present at the start.
  qevCopyList(list, list);  // appends the elements once, and returns
  EXPECT_EQ(lindqar::test::Items(list), (Items{"a", "b", "a", "a", "b", "a"}));
  // Each element is already held, so nothing is added, and the duplicates that were there stay.
  qevCopyListUnique(list, list);
  EXPECT_EQ(lindqar::test::Items(list), (Items{"a", "b", "a", "a", "b", "a"}));
  EXPECT_EQ(qevReplaceList(list, list), 1);  // cleared before the source is read
  EXPECT_TRUE(list.IsEmpty());

  CPtrList pointers;
  Fill(pointers, "ab");
  // The same bound is needed for pointer lists: "ab" becomes "abab" and no more.
  qevCopyList(pointers, pointers);
  EXPECT_EQ(LettersOf(pointers), "abab");
  qevCopyListUnique(pointers, pointers);
  EXPECT_EQ(LettersOf(pointers), "abab");
  EXPECT_EQ(qevReplaceList(pointers, pointers), 1);
  EXPECT_TRUE(pointers.IsEmpty());

  CMapStringToString strings;
  Fill(strings, {{"k1", "v1"}, {"k2", "v2"}});
  // Each key is set to the value it already has, so the map keeps its two entries.
  EXPECT_EQ(qevCopyMap(strings, strings), 1);
  EXPECT_EQ(EntriesOf(strings), (Entries{{"k1", "v1"}, {"k2", "v2"}}));
  // As with the lists, replacing a map by itself leaves it empty and still returns 1.
  EXPECT_EQ(qevReplaceMap(strings, strings), 1);
  EXPECT_TRUE(strings.IsEmpty());

  Thing one(1);
  CMapStringToOb objects;
  objects.SetAt("a", &one);
  EXPECT_EQ(qevCopyMap(objects, objects), 1);
  // Starts as null, so the address check below can only pass if Lookup filled it.
  CObject* found = nullptr;
  EXPECT_TRUE(objects.Lookup("a", found));
  EXPECT_EQ(found, &one);
  // The count shows that the copy onto itself added no second entry for the key.
  EXPECT_EQ(objects.GetCount(), 1);
  EXPECT_EQ(qevReplaceMap(objects, objects), 1);
  EXPECT_TRUE(objects.IsEmpty());

  CMapStringToPtr pointerMap;
  pointerMap.SetAt("p", &pool[0]);
  EXPECT_EQ(qevCopyMap(pointerMap, pointerMap), 1);
  void* p = nullptr;
  EXPECT_TRUE(pointerMap.Lookup("p", p));
  EXPECT_EQ(p, &pool[0]);
  EXPECT_EQ(pointerMap.GetCount(), 1);
}

TEST(Containers, CopyMapMergesWithTheSourceWinning) {
  struct Case {
    Entries source;
    Entries destination;
    Entries copied;
    Entries replaced;
  };
  // First row: a is added, b changes from "old" to "2" because the source wins, and c stays
  // because the source does not mention it. Replacing drops c. An empty value is copied like any
  // other.
  const Case cases[] = {
      {{{"a", "1"}, {"b", "2"}},
       {{"b", "old"}, {"c", "3"}},
       {{"a", "1"}, {"b", "2"}, {"c", "3"}},
       {{"a", "1"}, {"b", "2"}}},
      {{}, {{"c", "3"}}, {{"c", "3"}}, {}},
      {{{"k", ""}}, {}, {{"k", ""}}, {{"k", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.source) + " into " + testing::PrintToString(c.destination));
    CMapStringToString source;
    Fill(source, c.source);
    CMapStringToString copied;
    Fill(copied, c.destination);
    EXPECT_EQ(qevCopyMap(source, copied), 1);
    // Compared as sorted pairs, so the test does not depend on the order in which the map is
    // walked.
    EXPECT_EQ(EntriesOf(copied), c.copied);
    CMapStringToString replaced;
    Fill(replaced, c.destination);
    EXPECT_EQ(qevReplaceMap(replaced, source), 1);
    EXPECT_EQ(EntriesOf(replaced), c.replaced);
    // Neither the merge nor the replacement may change the source.
    EXPECT_EQ(EntriesOf(source), c.source);
  }
}

TEST(Containers, ObjectAndPointerMapsShareTheirValues) {
  Thing one(1);
  Thing two(2);
  CMapStringToOb source;
  source.SetAt("a", &one);
  source.SetAt("b", &two);
  CMapStringToOb destination;
  // Key b is in both maps with different objects, so the lookups below show which one won. Key c
  // is only here and has to survive.
  destination.SetAt("b", &one);
  destination.SetAt("c", &two);
  EXPECT_EQ(qevCopyMap(source, destination), 1);
  CObject* found = nullptr;
  // Three keys, not four: b is overwritten and not held twice. The later lookups rely on this, so
  // a wrong count ends the test.
  ASSERT_EQ(destination.GetCount(), 3);
  EXPECT_TRUE(destination.Lookup("a", found));
  EXPECT_EQ(found, &one);
  EXPECT_TRUE(destination.Lookup("b", found));
  EXPECT_EQ(found, &two);
  EXPECT_TRUE(destination.Lookup("c", found));
  EXPECT_EQ(found, &two);
  EXPECT_EQ(qevReplaceMap(destination, source), 1);
  // Object maps compare by address, so this result also shows that the replacement holds the same
  // objects and not copies.
  EXPECT_EQ(qevCompareMaps(destination, source), 1);
  CMapStringToOb empty;
  EXPECT_EQ(qevReplaceMap(destination, empty), 1);
  EXPECT_TRUE(destination.IsEmpty());

  CMapStringToPtr pointers;
  pointers.SetAt("x", &pool[1]);
  CMapStringToPtr target;
  target.SetAt("x", &pool[2]);
  // An entry with a null value still counts as an entry, so the target holds two, before and after
  // the copy.
  target.SetAt("y", nullptr);
  EXPECT_EQ(qevCopyMap(pointers, target), 1);
  void* p = nullptr;
  EXPECT_TRUE(target.Lookup("x", p));
  EXPECT_EQ(p, &pool[1]);
  EXPECT_EQ(target.GetCount(), 2);
  CMapStringToPtr none;
  // Merging an empty map changes nothing and still returns 1, unlike replacing with one, which
  // clears the destination.
  EXPECT_EQ(qevCopyMap(none, target), 1);
  EXPECT_EQ(target.GetCount(), 2);
}

}  // namespace
