// SPDX-License-Identifier: MIT
/// @file
/// CStringArray, the platform's string array: strings indexed from 0, stored contiguously.
///
/// @code
///   CStringArray names;
///   names.Add("a");                      // index 0
///   names.SetAtGrow(3, "d");             // grows to 4: "a", "", "", "d"
///   names.RemoveAt(1, 2);                // "a", "d"
///   names[5];                            // throws CInvalidArgException*
/// @endcode
#ifndef LINDQAR_PLATFORM_STRING_ARRAY_H
#define LINDQAR_PLATFORM_STRING_ARRAY_H

#include <lindqar/export.h>
#include <lindqar/platform/cstring.h>
#include <lindqar/platform/exceptions.h>
#include <lindqar/platform/types.h>

#include <cstddef>
#include <utility>
#include <vector>

/// @addtogroup platform_string_array
/// @{

/// Strings indexed from 0.
///
/// Every accessor with an index outside 0 to GetUpperBound() throws CInvalidArgException*,
/// except SetAtGrow, which grows the array (SetAtGrow(GetSize(), s) appends).
class LINDQAR_API CStringArray {
 public:
  /// An empty array.
  CStringArray() = default;
  CStringArray(const CStringArray&) = delete;
  CStringArray& operator=(const CStringArray&) = delete;

  /// @name Size
  /// @{

  /// The number of elements.
  INT_PTR GetSize() const { return static_cast<INT_PTR>(items_.size()); }
  /// The number of elements, as GetSize.
  INT_PTR GetCount() const { return GetSize(); }
  /// The last index, GetSize() - 1: -1 for an empty array.
  INT_PTR GetUpperBound() const { return GetSize() - 1; }
  /// TRUE when the array has no elements.
  BOOL IsEmpty() const { return items_.empty(); }
  /// Makes the array `newSize` elements long: new elements are empty, those past the new
  /// size are dropped. `growBy` is the platform's and unused.
  /// @throws CInvalidArgException* for a negative size.
  void SetSize(INT_PTR newSize, INT_PTR growBy = -1);
  /// Makes room for at least `capacity` elements without changing the size (a stand-in
  /// addition, so that an array about to grow by a known count allocates once). Growth stays
  /// geometric: many small reservations do not make appending quadratic.
  void Reserve(INT_PTR capacity) {
    const std::size_t want = capacity > 0 ? static_cast<std::size_t>(capacity) : 0;
    if (want > items_.capacity()) items_.reserve(want > 2 * items_.capacity() ? want : 2 * items_.capacity());
  }

  /// @}

  /// @name Elements
  /// Each throws CInvalidArgException* for an index outside 0 to GetUpperBound().
  /// @{

  /// The element at `index`.
  const CString& GetAt(INT_PTR index) const { return items_[Checked(index)]; }
  /// Sets the element at `index` to `text` (null: the empty text).
  void SetAt(INT_PTR index, const char* text) { items_[Checked(index)] = text; }
  /// Sets the element at `index` to `text`.
  void SetAt(INT_PTR index, const CString& text) { items_[Checked(index)] = text; }
  /// The element at `index`, modifiable.
  CString& ElementAt(INT_PTR index) { return items_[Checked(index)]; }
  /// The element at `index`.
  const CString& ElementAt(INT_PTR index) const { return items_[Checked(index)]; }
  /// The element at `index`, modifiable.
  CString& operator[](INT_PTR index) { return items_[Checked(index)]; }
  /// The element at `index`.
  const CString& operator[](INT_PTR index) const { return items_[Checked(index)]; }
  /// The elements, contiguous from index 0; valid until the array grows or shrinks.
  const CString* GetData() const { return items_.data(); }
  /// The elements, contiguous from index 0 and modifiable; valid until the array grows or
  /// shrinks.
  CString* GetData() { return items_.data(); }
  /// @}

  /// @name Adding and removing
  /// @{

  /// Sets the element at `index` to `text`, growing the array with empty elements first when
  /// `index` is past the end.
  /// @throws CInvalidArgException* for a negative index.
  void SetAtGrow(INT_PTR index, const CString& text) { SetAtGrow(index, CString(text)); }
  /// @copydoc SetAtGrow(INT_PTR,const CString&)
  void SetAtGrow(INT_PTR index, CString&& text);
  /// @copydoc SetAtGrow(INT_PTR,const CString&)
  void SetAtGrow(INT_PTR index, const char* text) { SetAtGrow(index, CString(text)); }
  /// Appends `text`; the result is its index.
  INT_PTR Add(const CString& text) {
    items_.push_back(text);
    return GetUpperBound();
  }
  /// Moves `text` in at the end; the result is its index.
  INT_PTR Add(CString&& text) {
    items_.push_back(std::move(text));
    return GetUpperBound();
  }
  /// Appends `text` (null: the empty text); the result is its index.
  INT_PTR Add(const char* text) { return Add(CString(text)); }
  /// Appends copies of every element of `other`, which may be this array; the result is the
  /// index of the first element appended.
  INT_PTR Append(const CStringArray& other);
  /// Makes the array a copy of `other`; copying an array onto itself changes nothing.
  void Copy(const CStringArray& other);
  /// Inserts `count` copies of `text` before `index`; an `index` past the end first grows the
  /// array with empty elements. `text` may be an element of this array.
  /// @throws CInvalidArgException* for a negative index or count.
  void InsertAt(INT_PTR index, const CString& text, INT_PTR count = 1);
  /// Removes `count` elements from `index` on.
  /// @throws CInvalidArgException*, nothing removed, when they are not all in the array.
  void RemoveAt(INT_PTR index, INT_PTR count = 1);
  /// Removes every element.
  void RemoveAll() { items_.clear(); }
  /// Gives up the room beyond the current size, as far as the C++ library agrees to.
  void FreeExtra() { items_.shrink_to_fit(); }
  /// @}

 private:
  std::size_t Checked(INT_PTR index) const {
    if (index < 0 || index >= GetSize()) AfxThrowInvalidArgException();
    return static_cast<std::size_t>(index);
  }

  std::vector<CString> items_;
};

/// @}

#endif  // LINDQAR_PLATFORM_STRING_ARRAY_H
