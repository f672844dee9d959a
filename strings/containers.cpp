// SPDX-License-Identifier: MIT
// Copying, replacing and comparing string lists, pointer lists and string-keyed maps.
// Strings compare exactly (byte for byte, case-sensitive); pointers and object values by
// address: a copy shares the objects, nothing is cloned or deleted.
#include <lindqar/strings.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace lindqar {
namespace {

template <class List>
int CompareLists(const List& first, const List& second) {
  if (first.GetCount() != second.GetCount()) return 0;
  POSITION a = first.GetHeadPosition();
  POSITION b = second.GetHeadPosition();
  while (a != nullptr) {
    if (!(first.GetNext(a) == second.GetNext(b))) return 0;
  }
  return 1;
}

// Appends the source's elements in order. The walk takes exactly as many steps as the
// source held at the start, so a list copied onto itself gains its elements once instead
// of meeting its own new tail for ever.
template <class List>
void AppendAll(const List& source, List& destination) {
  POSITION pos = source.GetHeadPosition();
  for (INT_PTR left = source.GetCount(); left > 0; --left) destination.AddTail(source.GetNext(pos));
}

std::string_view Identity(const CString& s) { return s.str(); }
void* Identity(void* p) { return p; }

// Appends each source element the destination does not hold yet, appended ones included.
// The destination's elements are indexed once rather than searched from the head for each.
template <class List, class Key>
void AppendMissing(const List& source, List& destination) {
  std::unordered_set<Key> held;
  held.reserve(static_cast<std::size_t>(destination.GetCount() + source.GetCount()));
  for (POSITION pos = destination.GetHeadPosition(); pos != nullptr;) held.insert(Identity(destination.GetNext(pos)));
  POSITION pos = source.GetHeadPosition();
  for (INT_PTR left = source.GetCount(); left > 0; --left) {
    const auto& element = source.GetNext(pos);
    if (held.insert(Identity(element)).second) destination.AddTail(element);
  }
}

template <class Map, class Value>
int CopyMap(const Map& source, Map& destination) {
  CString key;
  Value value{};
  for (POSITION pos = source.GetStartPosition(); pos != nullptr;) {
    source.GetNextAssoc(pos, key, value);
    destination.SetAt(key, value);
  }
  return 1;
}

}  // namespace

int qevCompareLists(const CStringList& first, const CStringList& second) { return CompareLists(first, second); }
int qevCompareLists(const CPtrList& first, const CPtrList& second) { return CompareLists(first, second); }

// Each entry becomes its key immediately followed by its value, and the two sorted lists
// of those texts are compared: the walk order of the maps does not matter, and where the
// key ends does not either ("ab" -> "c" equals "a" -> "bc").
int qevCompareMaps(const CMapStringToString& first, const CMapStringToString& second) {
  if (first.GetCount() != second.GetCount()) return 0;
  auto joined = [](const CMapStringToString& map) {
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(map.GetCount()));
    CString key;
    CString value;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
      map.GetNextAssoc(pos, key, value);
      texts.push_back(key.str() + value.str());
    }
    std::sort(texts.begin(), texts.end());
    return texts;
  };
  return joined(first) == joined(second) ? 1 : 0;
}

// Equal when both map the same keys to the same objects (by address): with equal counts,
// every key of the first looked up in the second must give the same pointer. A map holds
// each key once, so no key of the second can be left over.
int qevCompareMaps(const CMapStringToOb& first, const CMapStringToOb& second) {
  if (first.GetCount() != second.GetCount()) return 0;
  CString key;
  CObject* object = nullptr;
  for (POSITION pos = first.GetStartPosition(); pos != nullptr;) {
    first.GetNextAssoc(pos, key, object);
    CObject* other = nullptr;
    if (!second.Lookup(key, other) || other != object) return 0;
  }
  return 1;
}

void qevCopyList(const CStringList& source, CStringList& destination) { AppendAll(source, destination); }
void qevCopyList(const CPtrList& source, CPtrList& destination) { AppendAll(source, destination); }

void qevCopyListUnique(const CStringList& source, CStringList& destination) {
  AppendMissing<CStringList, std::string_view>(source, destination);
}
void qevCopyListUnique(const CPtrList& source, CPtrList& destination) {
  AppendMissing<CPtrList, void*>(source, destination);
}

// The destination is emptied before the source is read: replacing a list by itself empties it.
int qevReplaceList(CStringList& destination, const CStringList& source) {
  destination.RemoveAll();
  AppendAll(source, destination);
  return 1;
}
int qevReplaceList(CPtrList& destination, const CPtrList& source) {
  destination.RemoveAll();
  AppendAll(source, destination);
  return 1;
}

int qevCopyMap(const CMapStringToOb& source, CMapStringToOb& destination) {
  return CopyMap<CMapStringToOb, CObject*>(source, destination);
}
int qevCopyMap(const CMapStringToPtr& source, CMapStringToPtr& destination) {
  return CopyMap<CMapStringToPtr, void*>(source, destination);
}
int qevCopyMap(const CMapStringToString& source, CMapStringToString& destination) {
  return CopyMap<CMapStringToString, CString>(source, destination);
}

int qevReplaceMap(CMapStringToOb& destination, const CMapStringToOb& source) {
  destination.RemoveAll();
  return qevCopyMap(source, destination);
}
int qevReplaceMap(CMapStringToString& destination, const CMapStringToString& source) {
  destination.RemoveAll();
  return qevCopyMap(source, destination);
}

}  // namespace lindqar
