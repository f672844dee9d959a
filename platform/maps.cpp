// SPDX-License-Identifier: MIT
// The map template behind the three string-keyed maps, and its three instantiations.
//
// The hash index finds an entry by its key; the entries are also linked in a list, newest
// first, which the walk follows and whose POSITION is the entry itself. So a walk needs no
// hash-table iterator, and a position stays what it is while other entries come and go.
#include <lindqar/platform/maps.h>

#include <string>
#include <utility>

namespace lindqar::platform {

template <class V, class Arg>
struct StringMap<V, Arg>::Assoc : __POSITION {
  explicit Assoc(std::string k) : key(std::move(k)), value() {}
  Assoc* next = nullptr;
  Assoc* prev = nullptr;
  std::string key;
  V value;
};

namespace {

std::string Key(const char* key) { return key != nullptr ? std::string(key) : std::string(); }

}  // namespace

template <class V, class Arg>
StringMap<V, Arg>::StringMap(INT_PTR nBlockSize) {
  (void)nBlockSize;
}

template <class V, class Arg>
StringMap<V, Arg>::~StringMap() {
  RemoveAll();
}

template <class V, class Arg>
INT_PTR StringMap<V, Arg>::GetCount() const {
  return static_cast<INT_PTR>(index_.size());
}

template <class V, class Arg>
INT_PTR StringMap<V, Arg>::GetSize() const {
  return GetCount();
}

template <class V, class Arg>
BOOL StringMap<V, Arg>::IsEmpty() const {
  return index_.empty();
}

template <class V, class Arg>
void StringMap<V, Arg>::InitHashTable(UINT hashSize, BOOL /*bAllocNow*/) {
  index_.reserve(hashSize);
}

template <class V, class Arg>
BOOL StringMap<V, Arg>::Lookup(const char* key, V& value) const {
  auto it = index_.find(Key(key));
  if (it == index_.end()) return FALSE;
  value = it->second->value;
  return TRUE;
}

template <class V, class Arg>
void StringMap<V, Arg>::SetAt(const char* key, Arg value) {
  (*this)[key] = value;
}

template <class V, class Arg>
V& StringMap<V, Arg>::operator[](const char* key) {
  std::string k = Key(key);
  auto it = index_.find(k);
  if (it != index_.end()) return it->second->value;
  // Indexed first, linked last: an allocation failure leaves the map as it was.
  auto slot = index_.emplace(k, nullptr).first;
  Assoc* a;
  try {
    a = new Assoc(std::move(k));
  } catch (...) {
    index_.erase(slot);
    throw;
  }
  slot->second = a;
  a->next = head_;
  if (head_ != nullptr) head_->prev = a;
  head_ = a;
  return a->value;
}

template <class V, class Arg>
BOOL StringMap<V, Arg>::RemoveKey(const char* key) {
  auto it = index_.find(Key(key));
  if (it == index_.end()) return FALSE;
  Assoc* a = it->second;
  index_.erase(it);
  (a->prev != nullptr ? a->prev->next : head_) = a->next;
  if (a->next != nullptr) a->next->prev = a->prev;
  delete a;
  return TRUE;
}

template <class V, class Arg>
void StringMap<V, Arg>::RemoveAll() {
  while (head_ != nullptr) {
    Assoc* next = head_->next;
    delete head_;
    head_ = next;
  }
  index_.clear();
}

template <class V, class Arg>
POSITION StringMap<V, Arg>::GetStartPosition() const {
  return head_;
}

template <class V, class Arg>
void StringMap<V, Arg>::GetNextAssoc(POSITION& pos, CString& key, V& value) const {
  if (pos == nullptr) AfxThrowInvalidArgException();
  auto* a = static_cast<Assoc*>(pos);
  key = a->key.c_str();
  value = a->value;
  pos = a->next;
}

// The three maps of the platform; no other instantiation is compiled.
template class StringMap<CString, const char*>;
template class StringMap<CObject*, CObject*>;
template class StringMap<void*, void*>;

}  // namespace lindqar::platform
