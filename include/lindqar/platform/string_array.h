// CStringArray, the platform's string array: strings indexed from 0, stored contiguously.
//
//   CStringArray names;
//   names.Add("a");                      // index 0
//   names.SetAtGrow(3, "d");             // grows to 4: "a", "", "", "d"
//   names.RemoveAt(1, 2);                // "a", "d"
//   names[5];                            // throws CInvalidArgException*
#ifndef LINDQAR_PLATFORM_STRING_ARRAY_H
#define LINDQAR_PLATFORM_STRING_ARRAY_H

#include <lindqar/export.h>
#include <lindqar/platform/cstring.h>
#include <lindqar/platform/exceptions.h>
#include <lindqar/platform/types.h>

#include <cstddef>
#include <utility>
#include <vector>

// Strings indexed from 0. Every accessor with an index outside 0..GetUpperBound() throws
// CInvalidArgException*, except SetAtGrow, which grows the array (SetAtGrow(GetSize(), s)
// appends).
class LINDQAR_API CStringArray {
 public:
  CStringArray() = default;
  CStringArray(const CStringArray&) = delete;
  CStringArray& operator=(const CStringArray&) = delete;

  INT_PTR GetSize() const { return static_cast<INT_PTR>(items_.size()); }
  INT_PTR GetCount() const { return GetSize(); }
  INT_PTR GetUpperBound() const { return GetSize() - 1; }
  BOOL IsEmpty() const { return items_.empty(); }
  void SetSize(INT_PTR newSize, INT_PTR growBy = -1);
  // Makes room for at least `capacity` elements without changing the size (a stand-in
  // addition, so that an array about to grow by a known count allocates once). Growth stays
  // geometric: many small reservations do not make appending quadratic.
  void Reserve(INT_PTR capacity) {
    const std::size_t want = capacity > 0 ? static_cast<std::size_t>(capacity) : 0;
    if (want > items_.capacity()) items_.reserve(want > 2 * items_.capacity() ? want : 2 * items_.capacity());
  }

  const CString& GetAt(INT_PTR index) const { return items_[Checked(index)]; }
  void SetAt(INT_PTR index, const char* text) { items_[Checked(index)] = text; }
  void SetAt(INT_PTR index, const CString& text) { items_[Checked(index)] = text; }
  CString& ElementAt(INT_PTR index) { return items_[Checked(index)]; }
  const CString& ElementAt(INT_PTR index) const { return items_[Checked(index)]; }
  CString& operator[](INT_PTR index) { return items_[Checked(index)]; }
  const CString& operator[](INT_PTR index) const { return items_[Checked(index)]; }
  const CString* GetData() const { return items_.data(); }
  CString* GetData() { return items_.data(); }

  void SetAtGrow(INT_PTR index, const CString& text) { SetAtGrow(index, CString(text)); }
  void SetAtGrow(INT_PTR index, CString&& text);
  void SetAtGrow(INT_PTR index, const char* text) { SetAtGrow(index, CString(text)); }
  INT_PTR Add(const CString& text) {
    items_.push_back(text);
    return GetUpperBound();
  }
  INT_PTR Add(CString&& text) {
    items_.push_back(std::move(text));
    return GetUpperBound();
  }
  INT_PTR Add(const char* text) { return Add(CString(text)); }
  INT_PTR Append(const CStringArray& other);
  void Copy(const CStringArray& other);
  void InsertAt(INT_PTR index, const CString& text, INT_PTR count = 1);
  void RemoveAt(INT_PTR index, INT_PTR count = 1);
  void RemoveAll() { items_.clear(); }
  void FreeExtra() { items_.shrink_to_fit(); }

 private:
  std::size_t Checked(INT_PTR index) const {
    if (index < 0 || index >= GetSize()) AfxThrowInvalidArgException();
    return static_cast<std::size_t>(index);
  }

  std::vector<CString> items_;
};

#endif  // LINDQAR_PLATFORM_STRING_ARRAY_H
