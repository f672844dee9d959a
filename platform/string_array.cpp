// SPDX-License-Identifier: MIT
// CStringArray: the stand-in platform string array over std::vector.
#include <lindqar/platform/string_array.h>

void CStringArray::SetSize(INT_PTR newSize, INT_PTR /*growBy*/) {
  if (newSize < 0) AfxThrowInvalidArgException();
  items_.resize(static_cast<std::size_t>(newSize));
}

void CStringArray::SetAtGrow(INT_PTR index, CString&& text) {
  if (index < 0) AfxThrowInvalidArgException();
  if (index == GetSize()) {
    items_.push_back(std::move(text));  // the common case: appending
    return;
  }
  if (index > GetSize()) items_.resize(static_cast<std::size_t>(index) + 1);
  items_[static_cast<std::size_t>(index)] = std::move(text);
}

INT_PTR CStringArray::Append(const CStringArray& other) {
  const INT_PTR first = GetSize();
  if (&other == this) {
    std::vector<CString> copy(items_);
    items_.insert(items_.end(), copy.begin(), copy.end());
  } else {
    items_.insert(items_.end(), other.items_.begin(), other.items_.end());
  }
  return first;
}

void CStringArray::Copy(const CStringArray& other) {
  if (&other != this) items_ = other.items_;
}

void CStringArray::InsertAt(INT_PTR index, const CString& text, INT_PTR count) {
  if (index < 0 || count < 0) AfxThrowInvalidArgException();
  // `text` may be an element that the growth below moves: the copy is what keeps it valid.
  const CString value(text);  // NOLINT(performance-unnecessary-copy-initialization)
  if (index > GetSize()) items_.resize(static_cast<std::size_t>(index));
  items_.insert(items_.begin() + index, static_cast<std::size_t>(count), value);
}

void CStringArray::RemoveAt(INT_PTR index, INT_PTR count) {
  if (index < 0 || count < 0 || index + count > GetSize()) AfxThrowInvalidArgException();
  items_.erase(items_.begin() + index, items_.begin() + index + count);
}
