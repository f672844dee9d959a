// The platform's lists: CStringList (strings), CPtrList (untyped pointers) and CObList
// (object pointers), doubly linked, walked with a POSITION.
//
//   CStringList list;
//   list.AddTail("b");
//   list.AddHead("a");
//   for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
//     const CString& item = list.GetNext(pos);   // "a", then "b"; pos is null after "b"
//   }
//
// Reading through a null position (past the end of a walk), or GetHead, GetTail,
// RemoveHead and RemoveTail of an empty list, throws CInvalidArgException*. A position
// stays valid until its own element is removed, whatever else is added or removed.
//
// One template, lindqar::platform::List, implements all three; its three instantiations
// are compiled into the library (platform/lists.cpp) and exported from it.
#ifndef LINDQAR_PLATFORM_LISTS_H
#define LINDQAR_PLATFORM_LISTS_H

#include <lindqar/export.h>
#include <lindqar/platform/cstring.h>
#include <lindqar/platform/exceptions.h>  // CInvalidArgException, thrown by the guards
#include <lindqar/platform/types.h>

#include <utility>

class CObject;

namespace lindqar::platform {

// The list of elements of type T, taking new values as Arg (a const reference or a pointer).
template <class T, class Arg = const T&>
class List {
 public:
  // `nBlockSize` is the number of nodes the first allocation makes room for (10 when not
  // positive); later allocations grow from it.
  explicit List(INT_PTR nBlockSize = 10);
  List(const List&) = delete;
  List& operator=(const List&) = delete;
  ~List();

  INT_PTR GetCount() const;
  INT_PTR GetSize() const;
  BOOL IsEmpty() const;

  // The first (last) element; throws on an empty list.
  T& GetHead();
  const T& GetHead() const;
  T& GetTail();
  const T& GetTail() const;

  // Where a walk from the head (tail) starts; null for an empty list.
  POSITION GetHeadPosition() const;
  POSITION GetTailPosition() const;

  // The element at `pos`; `pos` moves to the next (or previous) node, null after the last.
  T& GetNext(POSITION& pos);
  const T& GetNext(POSITION& pos) const;
  T& GetPrev(POSITION& pos);
  const T& GetPrev(POSITION& pos) const;
  // The element at `pos`, which does not move.
  T& GetAt(POSITION pos);
  const T& GetAt(POSITION pos) const;
  void SetAt(POSITION pos, Arg value);

  // Adds one element; the result is its position.
  POSITION AddHead(Arg value);
  POSITION AddTail(Arg value);
  // Appends (or prepends) copies of every element of `other`, in order. `other` may be
  // this list: its elements are counted first, so the copies are not copied again.
  void AddTail(const List* other);
  void AddHead(const List* other);
  // Adds before (after) `pos`; a null `pos` adds at the head (tail).
  POSITION InsertBefore(POSITION pos, Arg value);
  POSITION InsertAfter(POSITION pos, Arg value);

  // Removes the first (last) element and returns it; throws on an empty list.
  T RemoveHead();
  T RemoveTail();
  void RemoveAt(POSITION pos);
  // Removes every element and frees all the list's storage.
  void RemoveAll();

  // The first element equal to `value` after `startAfter` (from the head when null); null
  // when there is none.
  POSITION Find(Arg value, POSITION startAfter = nullptr) const;
  // The position of the element at 0-based `index`; null when out of range.
  POSITION FindIndex(INT_PTR index) const;

 protected:
  // Adds a moved-in element (for the typed lists' rvalue overloads).
  POSITION EmplaceHead(T&& value);
  POSITION EmplaceTail(T&& value);

 private:
  // A node, and the storage of nodes in blocks (defined in platform/lists.cpp).
  struct Node;
  union Slot;

  template <class U>
  POSITION InsertNode(Node* before, Node* after, U&& value);
  void Unlink(Node* n);
  void AddBlock();

  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  INT_PTR count_ = 0;
  INT_PTR blockSize_;
  INT_PTR nextBlock_;
  Slot* blocks_ = nullptr;
  Slot* free_ = nullptr;
};

extern template class LINDQAR_API List<CString, const CString&>;
extern template class LINDQAR_API List<void*, void*>;
extern template class LINDQAR_API List<CObject*, CObject*>;

}  // namespace lindqar::platform

// Strings, found by exact, case-sensitive comparison. Texts may also be given as
// `const char*` (null adds the empty text) or moved in.
class CStringList : public lindqar::platform::List<CString, const CString&> {
 public:
  using List::AddHead;
  using List::AddTail;
  using List::Find;
  using List::List;
  POSITION AddHead(const char* text) { return EmplaceHead(CString(text)); }
  POSITION AddTail(const char* text) { return EmplaceTail(CString(text)); }
  POSITION AddHead(CString&& text) { return EmplaceHead(std::move(text)); }
  POSITION AddTail(CString&& text) { return EmplaceTail(std::move(text)); }
  POSITION Find(const char* text, POSITION startAfter = nullptr) const { return List::Find(CString(text), startAfter); }
};

// Untyped pointers, found by identity.
class CPtrList : public lindqar::platform::List<void*, void*> {
 public:
  using List::List;
};

// Object pointers, found by identity.
class CObList : public lindqar::platform::List<CObject*, CObject*> {
 public:
  using List::List;
};

#endif  // LINDQAR_PLATFORM_LISTS_H
