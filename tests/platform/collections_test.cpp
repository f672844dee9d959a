// SPDX-License-Identifier: MIT
// Lists, the string array and the maps: walks, look-ups, growth and the guards.
#include <lindqar/platform.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/containers.h"

namespace {

using lindqar::test::Items;
using lindqar::test::Strings;

// Runs `action` and expects the invalid-argument guard: a heap exception the catcher deletes.
void ExpectInvalidArg(const char* name, const std::function<void()>& action) {
  SCOPED_TRACE(name);
  try {
    action();
    // Reached only when the action returns normally. The failure is non-fatal, so the guard checks
    // after this one still run; an exception of another type is not caught here and leaves the
    // helper.
    ADD_FAILURE() << "no exception";
  } catch (CInvalidArgException* e) {
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CSimpleException)));
    e->Delete();
  }
}

TEST(CStringList, WalksBothWaysInOrder) {
  CStringList list;
  list.AddTail("b");
  list.AddTail(CString("c"));
  list.AddHead("a");
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetSize(), 3);
  // The parentheses around the braced list keep the preprocessor from taking its commas as
  // separators between macro arguments.
  EXPECT_EQ(Items(list), (Strings{"a", "b", "c"}));
  EXPECT_STREQ(list.GetHead(), "a");
  EXPECT_STREQ(list.GetTail(), "c");

  Strings backwards;
  // The loop header has no step of its own: GetPrev hands back the current element and moves pos
  // towards the head, leaving null once "a" has been read.
  for (POSITION pos = list.GetTailPosition(); pos != nullptr;) backwards.push_back(list.GetPrev(pos).GetString());
  EXPECT_EQ(backwards, (Strings{"c", "b", "a"}));

  POSITION pos = list.GetHeadPosition();
  // Called only to step past "a", so that SetAt replaces "b". The position stays usable after the
  // replacement, and the next GetNext reads "B" from it.
  list.GetNext(pos);
  list.SetAt(pos, "B");
  list.GetNext(pos) += "!";  // GetNext gives the element itself
  EXPECT_EQ(Items(list), (Strings{"a", "B!", "c"}));
  EXPECT_STREQ(list.GetNext(pos), "c");
  EXPECT_EQ(pos, nullptr);  // null after the last element
}

TEST(CStringList, FindIsExactFirstHitAndFindIndexIsNullOutOfRange) {
  CStringList list;
  for (const char* s : {"x", "Y", "x", "y"}) list.AddTail(s);

  const POSITION first = list.Find("x");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, list.GetHeadPosition());
  // A search given a position starts after it, not at it. Were the start included, this call would
  // return first again, and a loop over all hits would never advance.
  const POSITION second = list.Find("x", first);
  EXPECT_EQ(second, list.FindIndex(2));
  EXPECT_EQ(list.Find("x", second), nullptr);
  EXPECT_EQ(list.Find("y"), list.FindIndex(3));  // case-sensitive: "Y" is not "y"
  EXPECT_EQ(list.Find("X"), nullptr);
  EXPECT_EQ(list.Find(CString("Y")), list.FindIndex(1));

  struct Case {
    INT_PTR index;
    const char* want;  // null: no position
  };
  // The list holds four items, so 3 is the last good index and 4, equal to the count, is the first
  // that gives null.
  for (const Case& c : std::vector<Case>{{0, "x"}, {3, "y"}, {4, nullptr}, {-1, nullptr}, {1000, nullptr}}) {
    SCOPED_TRACE(c.index);
    const POSITION pos = list.FindIndex(c.index);
    if (c.want == nullptr) {
      EXPECT_EQ(pos, nullptr);
    } else {
      // Fatal on purpose: GetAt on a null position throws, which would hide the plain message that
      // the index was not found.
      ASSERT_NE(pos, nullptr);
      EXPECT_STREQ(list.GetAt(pos), c.want);
    }
  }
  EXPECT_EQ(CStringList().FindIndex(0), nullptr);
}

TEST(CStringList, RemovalKeepsTheOrder) {
  CStringList list(10);
  for (const char* s : {"a", "b", "c", "d", "e"}) list.AddTail(s);
  list.RemoveAt(list.Find("c"));
  EXPECT_EQ(Items(list), (Strings{"a", "b", "d", "e"}));
  list.RemoveAt(list.GetHeadPosition());
  list.RemoveAt(list.GetTailPosition());
  EXPECT_EQ(Items(list), (Strings{"b", "d"}));
  EXPECT_STREQ(list.RemoveHead(), "b");
  EXPECT_STREQ(list.RemoveTail(), "d");
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  EXPECT_EQ(list.GetTailPosition(), nullptr);

  // Removing while walking: the position has already moved on.
  for (const char* s : {"keep", "drop", "keep", "drop"}) list.AddTail(s);
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    const POSITION at = pos;
    // GetNext moves pos on and the comparison is finished before RemoveAt frees the node, so
    // neither the element nor the next position is read from a removed node.
    if (list.GetNext(pos) == "drop") list.RemoveAt(at);
  }
  EXPECT_EQ(Items(list), (Strings{"keep", "keep"}));

  // Nodes freed by removals are used again; the list stays consistent.
  for (int round = 0; round < 3; ++round) {
    // The texts are runs of 1 to 25 letters. Each round grows the list from 2 to 27 items and then
    // cuts the tail back to 2, which leaves the two "keep" items at the head untouched.
    for (int i = 0; i < 25; ++i) list.AddTail(CString('n', i + 1));
    while (list.GetCount() > 2) list.RemoveTail();
  }
  EXPECT_EQ(Items(list), (Strings{"keep", "keep"}));
  list.RemoveAll();
  EXPECT_EQ(list.GetCount(), 0);
  list.AddTail("again");
  EXPECT_EQ(Items(list), (Strings{"again"}));
}

TEST(CStringList, ManyNodesAcrossBlocksKeepOrderThroughRemovalAndReuse) {
  for (INT_PTR blockSize : {INT_PTR{1}, INT_PTR{10}, INT_PTR{0}}) {  // 0: the default block
    SCOPED_TRACE(blockSize);
    CStringList list(blockSize);
    Strings want;
    for (int i = 0; i < 5000; ++i) {
      CString item;
      item.Format("item %d with a text longer than a short string", i);
      list.AddTail(item);
      want.push_back(item.GetString());
    }
    // Drop every other element; the freed nodes take the new ones at the head.
    POSITION pos = list.GetHeadPosition();
    // Here i is the element's original index, since it counts visits and not what remains. Odd
    // indexes go, so 2500 of the 5000 items stay. The position must advance before the removal,
    // because the removed node can no longer lead to its successor.
    for (int i = 0; pos != nullptr; ++i) {
      const POSITION at = pos;
      list.GetNext(pos);
      if (i % 2 == 1) list.RemoveAt(at);
    }
    Strings kept;
    // The expected list is built from the even indexes alone, without using the list under test:
    // items 0, 2, 4 and so on up to 4998.
    for (std::size_t i = 0; i < want.size(); i += 2) kept.push_back(want[i]);
    for (int i = 0; i < 1000; ++i) {
      // Lengths cycle from 1 to 7: i = 0 gives "h", i = 6 gives seven letters and i = 7 gives "h"
      // again. The 1000 additions are fewer than the 2500 removals before them, so freed nodes can
      // supply them all.
      list.AddHead(CString('h', i % 7 + 1));
      // Inserting at the front mirrors AddHead: the newest item comes first, ahead of the ones
      // added in earlier turns.
      kept.insert(kept.begin(), std::string(static_cast<std::size_t>(i % 7 + 1), 'h'));
    }
    EXPECT_EQ(Items(list), kept);
    EXPECT_EQ(list.GetCount(), static_cast<INT_PTR>(kept.size()));
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    list.AddTail("after RemoveAll");
    EXPECT_EQ(Items(list), (Strings{"after RemoveAll"}));
  }
}

TEST(CStringList, InsertsAndAppendsLists) {
  CStringList list;
  list.AddTail("b");
  list.InsertBefore(list.GetHeadPosition(), "a");
  list.InsertAfter(list.GetTailPosition(), "d");
  list.InsertBefore(list.Find("d"), "c");
  list.InsertBefore(nullptr, "0");  // null: at the head
  list.InsertAfter(nullptr, "z");   // null: at the tail
  EXPECT_EQ(Items(list), (Strings{"0", "a", "b", "c", "d", "z"}));

  CStringList other;
  other.AddTail("1");
  other.AddTail("2");
  list.AddTail(&other);
  // The other list goes in front as a block and keeps its own order: "1", "2", not "2", "1" as
  // adding its items one by one at the head would give.
  list.AddHead(&other);
  EXPECT_EQ(Items(list), (Strings{"1", "2", "0", "a", "b", "c", "d", "z", "1", "2"}));
  EXPECT_EQ(Items(other), (Strings{"1", "2"}));

  // A list appended to itself doubles once.
  other.AddTail(&other);
  // The walk over the source has to end at its original tail. Otherwise it would keep meeting the
  // items it had just appended and never finish.
  EXPECT_EQ(Items(other), (Strings{"1", "2", "1", "2"}));
  other.RemoveAll();
  other.AddTail("x");
  other.AddTail("y");
  other.AddHead(&other);
  EXPECT_EQ(Items(other), (Strings{"x", "y", "x", "y"}));
}

TEST(CStringList, GuardsThrowInvalidArg) {
  CStringList list;
  list.AddTail("only");
  // The first GetNext returns the only element and sets pos to null. The second call, on that null
  // position, is the one that must throw.
  ExpectInvalidArg("GetNext past the end", [&] {
    POSITION pos = list.GetHeadPosition();
    list.GetNext(pos);
    list.GetNext(pos);
  });
  ExpectInvalidArg("GetPrev past the head", [&] {
    POSITION pos = list.GetHeadPosition();
    list.GetPrev(pos);
    list.GetPrev(pos);
  });
  ExpectInvalidArg("GetAt(null)", [&] { list.GetAt(nullptr); });
  ExpectInvalidArg("SetAt(null)", [&] { list.SetAt(nullptr, "x"); });
  ExpectInvalidArg("RemoveAt(null)", [&] { list.RemoveAt(nullptr); });
  CStringList empty;
  ExpectInvalidArg("GetHead of an empty list", [&] { empty.GetHead(); });
  ExpectInvalidArg("GetTail of an empty list", [&] { empty.GetTail(); });
  ExpectInvalidArg("RemoveHead of an empty list", [&] { empty.RemoveHead(); });
  ExpectInvalidArg("RemoveTail of an empty list", [&] { empty.RemoveTail(); });
  // The refused calls must leave the list as it was, with its single item still readable.
  EXPECT_EQ(Items(list), (Strings{"only"}));
}

TEST(PointerLists, FindByIdentity) {
  // Both integers hold 1, so a search by value would stop at index 0 when asked for b. The result
  // 1 shows that addresses are compared.
  int a = 1, b = 1;
  CPtrList pointers;
  pointers.AddTail(&a);
  pointers.AddTail(&b);
  pointers.AddTail(&a);
  EXPECT_EQ(pointers.Find(&b), pointers.FindIndex(1));
  EXPECT_EQ(pointers.Find(&a, pointers.GetHeadPosition()), pointers.FindIndex(2));
  EXPECT_EQ(pointers.GetHead(), &a);

  // These objects live on the stack and end with the test, so a list that deleted its elements
  // would destroy them wrongly. The last check uses x after the list has been emptied.
  CException x, y;
  CObList objects;
  objects.AddTail(&x);
  objects.AddHead(&y);
  EXPECT_EQ(objects.Find(&x), objects.GetTailPosition());
  EXPECT_EQ(objects.RemoveHead(), &y);
  EXPECT_EQ(objects.GetCount(), 1);
  objects.RemoveAll();  // frees the nodes only, never the objects
  EXPECT_TRUE(objects.IsEmpty());
  EXPECT_TRUE(x.IsKindOf(RUNTIME_CLASS(CObject)));
}

TEST(CStringArray, SetAtGrowAtTheSizeAppends) {
  CStringArray array;
  EXPECT_EQ(array.GetSize(), 0);
  EXPECT_EQ(array.GetUpperBound(), -1);
  array.SetAtGrow(array.GetSize(), "a");
  array.SetAtGrow(array.GetSize(), CString("b"));
  EXPECT_EQ(Items(array), (Strings{"a", "b"}));
  array.SetAtGrow(0, "A");  // inside: replaces
  array.SetAtGrow(4, "e");  // past the size: the gap fills with empty strings
  EXPECT_EQ(Items(array), (Strings{"A", "b", "", "", "e"}));
  EXPECT_EQ(array.GetCount(), 5);
  EXPECT_EQ(array.GetUpperBound(), 4);

  // Add returns the index of the new element, which is the size before the call: five elements at
  // 0 to 4, so 5.
  EXPECT_EQ(array.Add("f"), 5);
  array.SetAt(2, "c");
  array.ElementAt(3) = "d";
  array[5] += "!";
  EXPECT_EQ(Items(array), (Strings{"A", "b", "c", "d", "e", "f!"}));
  EXPECT_STREQ(array.GetAt(1), "b");

  // The second argument is a count, not an end index: "b" and "c" at 1 and 2 go, and the rest
  // moves down.
  array.RemoveAt(1, 2);
  EXPECT_EQ(Items(array), (Strings{"A", "d", "e", "f!"}));
  array.InsertAt(1, "x", 2);
  EXPECT_EQ(Items(array), (Strings{"A", "x", "x", "d", "e", "f!"}));
  // The size is 6, so 6 and 7 become empty strings and the new element lands at 8. The argument
  // refers into the array's own storage, which growth may move, so its text must outlive that.
  array.InsertAt(8, array[0]);  // past the end, from one of its own elements
  EXPECT_EQ(Items(array), (Strings{"A", "x", "x", "d", "e", "f!", "", "", "A"}));
  array.SetAtGrow(12, array[3]);
  EXPECT_STREQ(array[12], "d");
  array.SetSize(2);
  EXPECT_EQ(Items(array), (Strings{"A", "x"}));

  array.Reserve(1000);  // room only: the size and the elements stay
  EXPECT_EQ(Items(array), (Strings{"A", "x"}));
  // A negative request must pass without an exception, unlike SetSize(-1). The copy made next
  // shows that the two elements are still there.
  array.Reserve(-1);

  CStringArray copy;
  copy.Copy(array);
  // Append returns the index of the first element it added, which is the old size, 2.
  EXPECT_EQ(copy.Append(array), 2);
  EXPECT_EQ(Items(copy), (Strings{"A", "x", "A", "x"}));
  // As with the lists, the number of elements to take is the size at the start: 4 become 8.
  copy.Append(copy);
  EXPECT_EQ(copy.GetSize(), 8);
  copy.RemoveAll();
  EXPECT_TRUE(copy.IsEmpty());
}

TEST(CStringArray, OutOfRangeThrowsInvalidArg) {
  CStringArray array;
  array.Add("a");
  array.Add("b");
  // The const reference selects the const overload of operator[], which has its own range check to
  // exercise.
  const CStringArray& view = array;
  // One index below the range, one equal to the size of 2, which is the first invalid one, and one
  // far beyond.
  for (INT_PTR index : {INT_PTR{-1}, INT_PTR{2}, INT_PTR{99}}) {
    SCOPED_TRACE(index);
    ExpectInvalidArg("GetAt", [&] { view.GetAt(index); });
    ExpectInvalidArg("SetAt", [&] { array.SetAt(index, "x"); });
    ExpectInvalidArg("ElementAt", [&] { array.ElementAt(index); });
    ExpectInvalidArg("operator[]", [&] { array[index]; });
    ExpectInvalidArg("const operator[]", [&] { view[index]; });
  }
  ExpectInvalidArg("SetAtGrow(-1)", [&] { array.SetAtGrow(-1, "x"); });
  // Index 1 is valid by itself, but two elements from there would end at 3, past the size of 2.
  // The whole range is refused and nothing is removed, as the last check confirms.
  ExpectInvalidArg("RemoveAt past the end", [&] { array.RemoveAt(1, 2); });
  ExpectInvalidArg("SetSize(-1)", [&] { array.SetSize(-1); });
  ExpectInvalidArg("GetAt of an empty array", [] { CStringArray().GetAt(0); });
  EXPECT_EQ(Items(array), (Strings{"a", "b"}));
}

// Collects a map walk, failing on a key seen twice.
template <class Map, class Value>
std::map<std::string, Value> Walk(const Map& map) {
  // The sorted map makes the result independent of the order in which the hash map is walked, so
  // it can be compared directly with an expected map.
  std::map<std::string, Value> seen;
  for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
    CString key;
    // Value-initialised because Value may be a plain pointer, which would otherwise hold an
    // indeterminate value.
    Value value{};
    map.GetNextAssoc(pos, key, value);
    // emplace reports false when the key is already present, so a walk that returns to an entry
    // fails here and not silently.
    EXPECT_TRUE(seen.emplace(key.GetString(), value).second) << "visited twice: " << key.GetString();
  }
  return seen;
}

TEST(Maps, WalkVisitsEveryEntryOnce) {
  CMapStringToString map;
  std::map<std::string, CString> want;
  for (int i = 0; i < 200; ++i) {
    CString key, value;
    key.Format("key%d", i);
    value.Format("value%d", i * 7);
    map.SetAt(key, value);
    want[key.GetString()] = value;
  }
  map.SetAt("key5", "changed");  // one entry per key: this replaces
  want["key5"] = "changed";
  EXPECT_EQ(map.GetCount(), 200);
  // The extra parentheses protect the comma between the template arguments, which the macro would
  // otherwise split on.
  EXPECT_EQ((Walk<CMapStringToString, CString>(map)), want);

  EXPECT_TRUE(map.RemoveKey("key7"));
  EXPECT_FALSE(map.RemoveKey("key7"));
  want.erase("key7");
  EXPECT_EQ((Walk<CMapStringToString, CString>(map)), want);

  // Removing the entry just visited during a walk is safe.
  for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
    CString key, value;
    map.GetNextAssoc(pos, key, value);
    // Matches key1, key11 and so on up to key191, 20 of the 199 entries left. The key is a copy
    // and pos has already moved on, so the walk does not depend on the removed entry.
    if (key.Right(1) == "1") map.RemoveKey(key);
  }
  // erase returns the iterator after the removed entry; incrementing the erased one would be
  // undefined. No key is empty here, so back() is valid.
  for (auto it = want.begin(); it != want.end();) it = it->first.back() == '1' ? want.erase(it) : std::next(it);
  EXPECT_EQ((Walk<CMapStringToString, CString>(map)), want);

  map.RemoveAll();
  EXPECT_TRUE(map.IsEmpty());
  EXPECT_EQ(map.GetStartPosition(), nullptr);
}

TEST(Maps, LookupIsCaseSensitiveAndOperatorIndexAdds) {
  CMapStringToString map;
  CString value = "untouched";
  EXPECT_FALSE(map.Lookup("k", value));
  // A failed look-up leaves the output as it was, so callers may preset a default.
  EXPECT_STREQ(value, "untouched");
  EXPECT_TRUE(map["k"].IsEmpty());  // added, empty
  EXPECT_EQ(map.GetCount(), 1);
  map["k"] = "v";
  map["K"] = "other";
  EXPECT_EQ(map.GetCount(), 2);
  ASSERT_TRUE(map.Lookup("k", value));
  EXPECT_STREQ(value, "v");
  ASSERT_TRUE(map.Lookup("K", value));
  EXPECT_STREQ(value, "other");
  // The empty string is an ordinary key: absent until it is assigned below, and not added by this
  // failed look-up.
  EXPECT_TRUE(map.Lookup("", value) == FALSE);
  map[""] = "empty key";
  EXPECT_TRUE(map.Lookup("", value));
  EXPECT_STREQ(value, "empty key");

  ExpectInvalidArg("GetNextAssoc(null)", [&] {
    POSITION pos = nullptr;
    CString k, v;
    map.GetNextAssoc(pos, k, v);
  });
}

TEST(Maps, ObjectAndPointerMapsHoldThePointers) {
  CException a, b;
  CMapStringToOb objects;
  objects.SetAt("a", &a);
  objects["b"] = &b;
  EXPECT_EQ(objects["missing"], nullptr);  // added as null
  CObject* found = nullptr;
  ASSERT_TRUE(objects.Lookup("b", found));
  EXPECT_EQ(found, &b);
  // "missing" appears in the walk because reading it through operator[] added an entry. Lookup is
  // the way to ask without changing the map.
  EXPECT_EQ((Walk<CMapStringToOb, CObject*>(objects)),
            (std::map<std::string, CObject*>{{"a", &a}, {"b", &b}, {"missing", nullptr}}));

  int x = 0;
  CMapStringToPtr pointers;
  pointers.SetAt("x", &x);
  void* got = nullptr;
  ASSERT_TRUE(pointers.Lookup("x", got));
  EXPECT_EQ(got, &x);
  EXPECT_TRUE(pointers.RemoveKey("x"));
  EXPECT_FALSE(pointers.Lookup("x", got));
  EXPECT_TRUE(pointers.IsEmpty());
}

}  // namespace
