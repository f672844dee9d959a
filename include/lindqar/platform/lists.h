// SPDX-License-Identifier: MIT
/// @file
/// The platform's lists: CStringList (strings), CPtrList (untyped pointers) and CObList
/// (object pointers), doubly linked, walked with a POSITION.
///
/// @code
///   CStringList list;
///   list.AddTail("b");
///   list.AddHead("a");
///   for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
///     const CString& item = list.GetNext(pos);   // "a", then "b"; pos is null after "b"
///   }
/// @endcode
///
/// Reading through a null position (past the end of a walk), or GetHead, GetTail,
/// RemoveHead and RemoveTail of an empty list, throws CInvalidArgException*. A position
/// stays valid until its own element is removed, whatever else is added or removed.
///
/// One template, lindqar::platform::List, implements all three; its three instantiations
/// are compiled into the library (platform/lists.cpp) and exported from it.
#ifndef LINDQAR_PLATFORM_LISTS_H
#define LINDQAR_PLATFORM_LISTS_H

#include <lindqar/export.h>
#include <lindqar/platform/cstring.h>
#include <lindqar/platform/exceptions.h>  // CInvalidArgException, thrown by the guards
#include <lindqar/platform/types.h>

#include <utility>

class CObject;

/// The templates behind the platform's lists and maps.
///
/// Hosts use them through CStringList, CPtrList, CObList, CMapStringToString,
/// CMapStringToOb and CMapStringToPtr; only those instantiations are compiled.
namespace lindqar::platform {

/// @addtogroup platform_lists
/// @{

/// The list of elements of type T, taking new values as Arg (a const reference or a pointer).
template <class T, class Arg = const T&>
class List {
 public:
  /// An empty list. `nBlockSize` is the number of nodes the first allocation makes room for
  /// (10 when not positive); later allocations grow from it.
  explicit List(INT_PTR nBlockSize = 10);
  List(const List&) = delete;
  List& operator=(const List&) = delete;
  /// Destroys the elements and frees the list's storage.
  ~List();

  /// The number of elements.
  INT_PTR GetCount() const;
  /// The number of elements, as GetCount.
  INT_PTR GetSize() const;
  /// TRUE when the list has no elements.
  BOOL IsEmpty() const;

  /// @name Ends
  /// @{

  /// The first element.
  /// @throws CInvalidArgException* on an empty list.
  T& GetHead();
  /// @copydoc GetHead()
  const T& GetHead() const;
  /// The last element.
  /// @throws CInvalidArgException* on an empty list.
  T& GetTail();
  /// @copydoc GetTail()
  const T& GetTail() const;
  /// @}

  /// @name Walks
  /// A position is null past either end; reading through a null position throws
  /// CInvalidArgException*.
  /// @{

  /// Where a walk from the head starts; null for an empty list.
  POSITION GetHeadPosition() const;
  /// Where a walk from the tail starts; null for an empty list.
  POSITION GetTailPosition() const;

  /// The element at `pos`; `pos` moves to the next node, null after the last.
  T& GetNext(POSITION& pos);
  /// @copydoc GetNext(POSITION&)
  const T& GetNext(POSITION& pos) const;
  /// The element at `pos`; `pos` moves to the previous node, null after the first.
  T& GetPrev(POSITION& pos);
  /// @copydoc GetPrev(POSITION&)
  const T& GetPrev(POSITION& pos) const;
  /// The element at `pos`, which does not move.
  T& GetAt(POSITION pos);
  /// @copydoc GetAt(POSITION)
  const T& GetAt(POSITION pos) const;
  /// Replaces the element at `pos` by `value`.
  void SetAt(POSITION pos, Arg value);
  /// @}

  /// @name Adding
  /// @{

  /// Adds `value` at the head; the result is its position.
  POSITION AddHead(Arg value);
  /// Adds `value` at the tail; the result is its position.
  POSITION AddTail(Arg value);
  /// Appends copies of every element of `other`, in order. `other` may be this list: its
  /// elements are counted first, so the copies are not copied again.
  void AddTail(const List* other);
  /// Prepends copies of every element of `other`, in order; `other` may be this list.
  void AddHead(const List* other);
  /// Adds `value` before `pos` (a null `pos` adds at the head); the result is its position.
  POSITION InsertBefore(POSITION pos, Arg value);
  /// Adds `value` after `pos` (a null `pos` adds at the tail); the result is its position.
  POSITION InsertAfter(POSITION pos, Arg value);
  /// @}

  /// @name Removing
  /// @{

  /// Removes the first element and returns it.
  /// @throws CInvalidArgException* on an empty list.
  T RemoveHead();
  /// Removes the last element and returns it.
  /// @throws CInvalidArgException* on an empty list.
  T RemoveTail();
  /// Removes the element at `pos`; the other positions stay valid.
  /// @throws CInvalidArgException* when `pos` is null.
  void RemoveAt(POSITION pos);
  /// Removes every element and frees all the list's storage.
  void RemoveAll();
  /// @}

  /// @name Searching
  /// @{

  /// The first element equal to `value` after `startAfter` (from the head when null); null
  /// when there is none.
  POSITION Find(Arg value, POSITION startAfter = nullptr) const;
  /// The position of the element at 0-based `index`; null when out of range.
  POSITION FindIndex(INT_PTR index) const;
  /// @}

 protected:
  /// Adds a moved-in element at the head (for the typed lists' rvalue overloads).
  POSITION EmplaceHead(T&& value);
  /// Adds a moved-in element at the tail (for the typed lists' rvalue overloads).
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

/// @}

}  // namespace lindqar::platform

/// @addtogroup platform_lists
/// @{

/// A list of strings, found by exact, case-sensitive comparison.
///
/// Texts may also be given as `const char*` (null adds the empty text) or moved in.
class CStringList : public lindqar::platform::List<CString, const CString&> {
 public:
  using List::AddHead;
  using List::AddTail;
  using List::Find;
  using List::List;
  /// Adds `text` at the head (null: the empty text); the result is its position.
  POSITION AddHead(const char* text) { return EmplaceHead(CString(text)); }
  /// Adds `text` at the tail (null: the empty text); the result is its position.
  POSITION AddTail(const char* text) { return EmplaceTail(CString(text)); }
  /// Moves `text` in at the head; the result is its position.
  POSITION AddHead(CString&& text) { return EmplaceHead(std::move(text)); }
  /// Moves `text` in at the tail; the result is its position.
  POSITION AddTail(CString&& text) { return EmplaceTail(std::move(text)); }
  /// The first element equal to `text` (null: the empty text) after `startAfter` (from the
  /// head when null); null when there is none.
  POSITION Find(const char* text, POSITION startAfter = nullptr) const { return List::Find(CString(text), startAfter); }
};

/// A list of untyped pointers, found by identity.
class CPtrList : public lindqar::platform::List<void*, void*> {
 public:
  using List::List;
};

/// A list of object pointers, found by identity; the list does not own the objects.
class CObList : public lindqar::platform::List<CObject*, CObject*> {
 public:
  using List::List;
};

/// @}

#endif  // LINDQAR_PLATFORM_LISTS_H
