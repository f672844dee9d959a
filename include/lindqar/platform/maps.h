// SPDX-License-Identifier: MIT
/// @file
/// The platform's string-keyed maps: CMapStringToString, CMapStringToOb and CMapStringToPtr.
///
/// @code
///   CMapStringToString map;
///   map["KELV"] = "7.9.3";
///   map.SetAt("TRAQ", "7.9.2");
///   CString value;
///   if (map.Lookup("KELV", value)) { ... }                  // value is "7.9.3"
///   CString key;
///   for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
///     map.GetNextAssoc(pos, key, value);                    // each entry once
///   }
/// @endcode
///
/// Keys are compared exactly (case-sensitive); a null key is the empty key. The walk visits
/// every entry once, in an unspecified order; GetNextAssoc with a null position throws
/// CInvalidArgException*.
///
/// One template, lindqar::platform::StringMap, implements all three; its three
/// instantiations are compiled into the library (platform/maps.cpp) and exported from it.
#ifndef LINDQAR_PLATFORM_MAPS_H
#define LINDQAR_PLATFORM_MAPS_H

#include <lindqar/export.h>
#include <lindqar/platform/cstring.h>
#include <lindqar/platform/exceptions.h>  // CInvalidArgException, thrown by the guard
#include <lindqar/platform/types.h>

#include <string>
#include <unordered_map>

class CObject;

namespace lindqar::platform {

/// @addtogroup platform_maps
/// @{

/// The map from strings to values of type V, taking new values as Arg.
///
/// A hash index over a linked list of associations, whose POSITION is the association: a
/// position stays valid until its own entry is removed.
template <class V, class Arg>
class StringMap {
 public:
  /// An empty map. `nBlockSize` is accepted for the platform's signature and has no effect.
  explicit StringMap(INT_PTR nBlockSize = 10);
  StringMap(const StringMap&) = delete;
  StringMap& operator=(const StringMap&) = delete;
  /// Removes every entry.
  ~StringMap();

  /// The number of entries.
  INT_PTR GetCount() const;
  /// The number of entries, as GetCount.
  INT_PTR GetSize() const;
  /// TRUE when the map has no entries.
  BOOL IsEmpty() const;
  /// Makes room for `hashSize` entries; the second argument is the platform's and unused.
  void InitHashTable(UINT hashSize, BOOL /*bAllocNow*/ = TRUE);

  /// TRUE with the value of `key` copied to `value`; FALSE, `value` untouched, when absent.
  BOOL Lookup(const char* key, V& value) const;
  /// Sets the value of `key`, adding the entry when absent.
  void SetAt(const char* key, Arg value);
  /// The value of `key`, added (value-initialised: empty, or null) when absent.
  V& operator[](const char* key);
  /// TRUE when the entry was there and is removed.
  BOOL RemoveKey(const char* key);
  /// Removes every entry.
  void RemoveAll();

  /// Where a walk starts; null for an empty map.
  POSITION GetStartPosition() const;
  /// The entry at `pos` into `key` and `value`; `pos` moves on, null after the last entry.
  /// @throws CInvalidArgException* when `pos` is null.
  void GetNextAssoc(POSITION& pos, CString& key, V& value) const;

 private:
  // One entry, linked into the walk (defined in platform/maps.cpp).
  struct Assoc;

  std::unordered_map<std::string, Assoc*> index_;
  Assoc* head_ = nullptr;
};

extern template class LINDQAR_API StringMap<CString, const char*>;
extern template class LINDQAR_API StringMap<CObject*, CObject*>;
extern template class LINDQAR_API StringMap<void*, void*>;

/// @}

}  // namespace lindqar::platform

/// @addtogroup platform_maps
/// @{

/// A map from strings to strings; values may be given as `const char*` (null: the empty text).
class CMapStringToString : public lindqar::platform::StringMap<CString, const char*> {
 public:
  using StringMap::StringMap;
};

/// A map from strings to object pointers; the map does not own the objects.
class CMapStringToOb : public lindqar::platform::StringMap<CObject*, CObject*> {
 public:
  using StringMap::StringMap;
};

/// A map from strings to untyped pointers.
class CMapStringToPtr : public lindqar::platform::StringMap<void*, void*> {
 public:
  using StringMap::StringMap;
};

/// @}

#endif  // LINDQAR_PLATFORM_MAPS_H
