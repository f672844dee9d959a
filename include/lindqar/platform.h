// The stand-in platform types: the string, collection, run-time class, exception and file
// types that hosts of this library were written against, with the platform's own names and
// member names, so that host code compiles against them unchanged.
//
//   CStringList list;
//   list.AddTail("a");
//   for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
//     const CString& item = list.GetNext(pos);   // reading past the end throws
//   }
//
// Text is 8-bit throughout. Comparisons take bytes unsigned; case folding touches only the
// ASCII letters, whatever the locale. Guards throw heap-allocated exceptions the way the
// platform does (`throw new CInvalidArgException`): a catcher calls `e->Delete()`.
// Exhausted memory surfaces as std::bad_alloc.
#ifndef LINDQAR_PLATFORM_H
#define LINDQAR_PLATFORM_H

#include <lindqar/export.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// ---------------------------------------------------------------------------------------
// Basic types of the platform
// ---------------------------------------------------------------------------------------

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned int UINT;
typedef std::intptr_t INT_PTR;
typedef unsigned long long ULONGLONG;
typedef const char* LPCSTR;
typedef const char* LPCTSTR;
typedef char* LPSTR;
typedef char* LPTSTR;
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// An opaque position in a list or map walk; null ends the walk.
struct __POSITION {};
typedef __POSITION* POSITION;

class CObject;
struct CRuntimeClass;

// Throws the platform's invalid-argument exception (the guards of the accessors).
[[noreturn]] LINDQAR_API void AfxThrowInvalidArgException();

// ---------------------------------------------------------------------------------------
// CString
// ---------------------------------------------------------------------------------------

// 8-bit text with a length. Out-of-range GetAt/SetAt throw CInvalidArgException*; the
// part functions (Left, Mid, Right) clip their arguments to the text instead.
class LINDQAR_API CString {
 public:
  CString() = default;
  CString(const char* text) : text_(text != nullptr ? text : "") {}
  CString(const char* text, int length);
  CString(char ch, int repeat = 1);
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(const char* text);
  CString& operator=(char ch);

  // Length and content
  int GetLength() const { return static_cast<int>(text_.size()); }
  BOOL IsEmpty() const { return text_.empty(); }
  void Empty() { text_.clear(); }
  char GetAt(int index) const;
  void SetAt(int index, char ch);
  char operator[](int index) const { return GetAt(index); }
  operator const char*() const { return text_.c_str(); }
  const char* GetString() const { return text_.c_str(); }

  // Appending
  CString& operator+=(const CString& text) { text_ += text.text_; return *this; }
  CString& operator+=(const char* text) { if (text != nullptr) text_ += text; return *this; }
  CString& operator+=(char ch) { text_ += ch; return *this; }
  void Append(const char* text) { *this += text; }
  void AppendChar(char ch) { text_ += ch; }

  // Comparison: 0 when equal, else -1 or 1 by the first differing byte taken unsigned
  // (a shorter text that is a prefix of the other is less).
  int Compare(const char* text) const;
  // As Compare, with both texts taken as lower case (ASCII letters only).
  int CompareNoCase(const char* text) const;

  // Search: the index of the hit, -1 when absent or when `start` is past the end.
  int Find(char ch, int start = 0) const;
  int Find(const char* sub, int start = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(const char* charSet) const;

  // Parts, clipped to the text: Left(99) of "abc" is "abc", Mid(-1) is the whole text.
  CString Left(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Right(int count) const;

  // Trims take the whole run: white space is space, \t, \n, \v, \f and \r.
  CString& Trim();
  CString& Trim(char target);
  CString& Trim(const char* targets);
  CString& TrimLeft();
  CString& TrimLeft(char target);
  CString& TrimLeft(const char* targets);
  CString& TrimRight();
  CString& TrimRight(char target);
  CString& TrimRight(const char* targets);

  // Replace every occurrence; the result is the number replaced (an empty `old` replaces nothing).
  int Replace(char oldChar, char newChar);
  int Replace(const char* oldText, const char* newText);
  int Remove(char ch);
  int Insert(int index, char ch);
  int Insert(int index, const char* text);
  int Delete(int index, int count = 1);

  // Case: only a-z and A-Z change, whatever the locale.
  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();

  // printf-style formatting; the text is replaced (Format) or extended (AppendFormat).
  void Format(const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  void AppendFormat(const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;

  // Direct buffer access: GetBuffer gives room for at least `minLength` characters; the
  // text ends at the first zero (or at `newLength`) after ReleaseBuffer.
  char* GetBuffer(int minLength = 0);
  char* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

  // The text as a standard string (a stand-in convenience).
  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

LINDQAR_API CString operator+(const CString& a, const CString& b);
LINDQAR_API CString operator+(const CString& a, const char* b);
LINDQAR_API CString operator+(const char* a, const CString& b);
LINDQAR_API CString operator+(const CString& a, char b);
LINDQAR_API CString operator+(char a, const CString& b);

inline bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
inline bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, const char* b) { return !(a == b); }
inline bool operator!=(const char* a, const CString& b) { return !(a == b); }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
inline bool operator<(const char* a, const CString& b) { return b.Compare(a) > 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
inline bool operator>(const CString& a, const char* b) { return a.Compare(b) > 0; }
inline bool operator>(const char* a, const CString& b) { return b.Compare(a) < 0; }
inline bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
inline bool operator<=(const CString& a, const char* b) { return a.Compare(b) <= 0; }
inline bool operator<=(const char* a, const CString& b) { return b.Compare(a) >= 0; }
inline bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
inline bool operator>=(const CString& a, const char* b) { return a.Compare(b) >= 0; }
inline bool operator>=(const char* a, const CString& b) { return b.Compare(a) <= 0; }

// ---------------------------------------------------------------------------------------
// Run-time classes and dynamic creation
// ---------------------------------------------------------------------------------------

// The record of a class that knows its name, its base and, for dynamically creatable
// classes, how to make an instance. Classes register their record when the module that
// defines them is loaded; FromName finds every registered class.
struct LINDQAR_API CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;  // 0xFFFF for classes that are not serialised
  CObject* (*m_pfnCreateObject)();
  CRuntimeClass* (*m_pfnGetBaseClass)();
  CRuntimeClass* m_pNextClass;

  // A new object of the class, or null when the class is not dynamically creatable.
  CObject* CreateObject() const;
  // True when this class is `base` or derives from it.
  BOOL IsDerivedFrom(const CRuntimeClass* base) const;
  // The registered class of that exact (case-sensitive) name, or null.
  static CRuntimeClass* FromName(const char* className);
};

// Registers a class record at static-initialisation time (used by IMPLEMENT_DYNAMIC).
struct LINDQAR_API AFX_CLASSINIT {
  explicit AFX_CLASSINIT(CRuntimeClass* newClass);
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name)                  \
 public:                                             \
  static CRuntimeClass class##class_name;            \
  static CRuntimeClass* GetThisClass();              \
  CRuntimeClass* GetRuntimeClass() const override;   \
                                                     \
 protected:                                          \
  static CRuntimeClass* _GetBaseClass();             \
                                                     \
 public:

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define LINDQAR_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create)          \
  CRuntimeClass* class_name::_GetBaseClass() { return RUNTIME_CLASS(base_class_name); }      \
  CRuntimeClass class_name::class##class_name = {#class_name,                               \
                                                 static_cast<int>(sizeof(class_name)),      \
                                                 schema,                                     \
                                                 create,                                     \
                                                 &class_name::_GetBaseClass,                 \
                                                 nullptr};                                   \
  CRuntimeClass* class_name::GetThisClass() { return &class_name::class##class_name; }      \
  CRuntimeClass* class_name::GetRuntimeClass() const { return &class_name::class##class_name; } \
  static const AFX_CLASSINIT _init_##class_name(&class_name::class##class_name);

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  LINDQAR_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                           \
  CObject* class_name::CreateObject() { return new class_name; }                   \
  LINDQAR_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF,              \
                                 &class_name::CreateObject)

// The root of the platform's class tree.
class LINDQAR_API CObject {
 public:
  static CRuntimeClass classCObject;
  static CRuntimeClass* GetThisClass();
  virtual CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject();
  // True when the object's class is `targetClass` or derives from it.
  BOOL IsKindOf(const CRuntimeClass* targetClass) const;

 protected:
  CObject() = default;
  // Objects of the platform are not copied unless a class says so.
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

// ---------------------------------------------------------------------------------------
// Message maps (the command-routing tables of CCmdTarget; this library's maps are empty)
// ---------------------------------------------------------------------------------------

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // 0 ends the table
  UINT nCode;
  UINT nID;
  UINT nLastID;
  INT_PTR nSig;
  void (*pfn)();
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

#define DECLARE_MESSAGE_MAP()                          \
 protected:                                            \
  static const AFX_MSGMAP* GetThisMessageMap();        \
  const AFX_MSGMAP* GetMessageMap() const override;    \
                                                       \
 public:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                       \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }  \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                  \
    typedef baseClass TheBaseClass;                                                  \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                              \
  {0, 0, 0, 0, 0, nullptr}};                                                           \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap,              \
                                        &_messageEntries[0]};                          \
  return &messageMap;                                                                  \
  }

// The base of classes that take part in command routing.
class LINDQAR_API CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  CCmdTarget();
  ~CCmdTarget() override;

 protected:
  // The end of every message-map chain: an empty table with no base map.
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
};

// The running application's name as the platform keeps it for the host. Until a host sets
// it, it is the program's file name without directory or ".exe" ("" when unknown).
LINDQAR_API const char* AfxGetAppName();
// Sets the name AfxGetAppName gives from now on (null empties it). A stand-in addition:
// hosts without the platform's application object say their name here.
LINDQAR_API void AfxSetAppName(const char* appName);

// ---------------------------------------------------------------------------------------
// Exceptions (thrown as heap pointers; the catcher calls Delete())
// ---------------------------------------------------------------------------------------

class LINDQAR_API CException : public CObject {
  DECLARE_DYNAMIC(CException)
 public:
  CException() = default;
  // Destroys an exception that was thrown with `new`.
  virtual void Delete();
};

class LINDQAR_API CSimpleException : public CException {
  DECLARE_DYNAMIC(CSimpleException)
};

// Thrown by the guards of the collection and string accessors.
class LINDQAR_API CInvalidArgException : public CSimpleException {
  DECLARE_DYNAMIC(CInvalidArgException)
};

class LINDQAR_API CFileException : public CException {
  DECLARE_DYNAMIC(CFileException)
 public:
  enum {
    none = 0,
    genericException = 1,
    fileNotFound = 2,
    badPath = 3,
    tooManyOpenFiles = 4,
    accessDenied = 5,
    invalidFile = 6,
    removeCurrentDir = 7,
    directoryFull = 8,
    badSeek = 9,
    hardIO = 10,
    sharingViolation = 11,
    lockViolation = 12,
    diskFull = 13,
    endOfFile = 14
  };

  explicit CFileException(int cause = none, long lOsError = -1, const char* lpszArchiveName = nullptr);

  // The cause for an error code of the operating system.
  static int OsErrorToException(long lOsError);
  [[noreturn]] static void ThrowOsError(long lOsError, const char* lpszFileName = nullptr);

  int m_cause;
  long m_lOsError;       // the system's error code, -1 when none
  CString m_strFileName;  // the file the failure concerns
};

[[noreturn]] LINDQAR_API void AfxThrowFileException(int cause, long lOsError = -1, const char* lpszFileName = nullptr);

// ---------------------------------------------------------------------------------------
// Lists: CStringList, CPtrList, CObList
// ---------------------------------------------------------------------------------------

namespace lindqar::platform {

// The one list implementation behind the three list types: a doubly linked list whose
// POSITION is the node itself. Reading through a null position (past the end of a walk),
// or GetHead/GetTail/RemoveHead/RemoveTail of an empty list, throws CInvalidArgException*.
// Nodes come in blocks, the first of nBlockSize nodes as the platform allocates them; each
// further block doubles the last, up to kMaxBlock nodes, so that a list of a million items
// costs about a thousand block allocations instead of a hundred thousand (this cuts the
// time to split a 16 MiB text into a list by about a third). A removed node is used again
// by the next insertion; RemoveAll and the destructor free the blocks.
template <class T, class Arg = const T&>
class List {
 public:
  explicit List(INT_PTR nBlockSize = 10)
      : blockSize_(nBlockSize > 0 ? nBlockSize : 10), nextBlock_(blockSize_) {}
  List(const List&) = delete;
  List& operator=(const List&) = delete;
  ~List() { RemoveAll(); }

  INT_PTR GetCount() const { return count_; }
  INT_PTR GetSize() const { return count_; }
  BOOL IsEmpty() const { return count_ == 0; }

  T& GetHead() { return Checked(head_)->data; }
  const T& GetHead() const { return Checked(head_)->data; }
  T& GetTail() { return Checked(tail_)->data; }
  const T& GetTail() const { return Checked(tail_)->data; }

  POSITION GetHeadPosition() const { return ToPosition(head_); }
  POSITION GetTailPosition() const { return ToPosition(tail_); }

  // The element at `pos`; `pos` moves to the next (or previous) node, null after the last.
  T& GetNext(POSITION& pos) { Node* n = Checked(pos); pos = ToPosition(n->next); return n->data; }
  const T& GetNext(POSITION& pos) const { Node* n = Checked(pos); pos = ToPosition(n->next); return n->data; }
  T& GetPrev(POSITION& pos) { Node* n = Checked(pos); pos = ToPosition(n->prev); return n->data; }
  const T& GetPrev(POSITION& pos) const { Node* n = Checked(pos); pos = ToPosition(n->prev); return n->data; }
  T& GetAt(POSITION pos) { return Checked(pos)->data; }
  const T& GetAt(POSITION pos) const { return Checked(pos)->data; }
  void SetAt(POSITION pos, Arg value) { Checked(pos)->data = value; }

  POSITION AddHead(Arg value) { return InsertNode(nullptr, head_, value); }
  POSITION AddTail(Arg value) { return InsertNode(tail_, nullptr, value); }
  // Appends (or prepends) copies of every element of `other`, in order. `other` may be
  // this list: its elements are counted first, so the copies are not copied again.
  void AddTail(const List* other) {
    Node* n = other->head_;
    for (INT_PTR left = other->count_; left > 0; --left, n = n->next) AddTail(n->data);
  }
  void AddHead(const List* other) {
    Node* n = other->tail_;
    for (INT_PTR left = other->count_; left > 0; --left, n = n->prev) AddHead(n->data);
  }
  POSITION InsertBefore(POSITION pos, Arg value) {
    if (pos == nullptr) return AddHead(value);
    Node* n = Checked(pos);
    return InsertNode(n->prev, n, value);
  }
  POSITION InsertAfter(POSITION pos, Arg value) {
    if (pos == nullptr) return AddTail(value);
    Node* n = Checked(pos);
    return InsertNode(n, n->next, value);
  }

  T RemoveHead() { Node* n = Checked(head_); T value = std::move(n->data); Unlink(n); return value; }
  T RemoveTail() { Node* n = Checked(tail_); T value = std::move(n->data); Unlink(n); return value; }
  void RemoveAt(POSITION pos) { Unlink(Checked(pos)); }
  void RemoveAll() {
    for (Node* n = head_; n != nullptr;) {
      Node* next = n->next;
      n->~Node();
      n = next;
    }
    head_ = tail_ = nullptr;
    count_ = 0;
    free_ = nullptr;
    nextBlock_ = blockSize_;
    while (blocks_ != nullptr) {
      Slot* next = blocks_[0].link;
      delete[] blocks_;
      blocks_ = next;
    }
  }

  // The first element equal to `value` after `startAfter` (from the head when null).
  POSITION Find(Arg value, POSITION startAfter = nullptr) const {
    Node* n = startAfter == nullptr ? head_ : Checked(startAfter)->next;
    for (; n != nullptr; n = n->next) {
      if (n->data == value) return ToPosition(n);
    }
    return nullptr;
  }
  // The position of the element at 0-based `index`; null when out of range.
  POSITION FindIndex(INT_PTR index) const {
    if (index < 0 || index >= count_) return nullptr;
    Node* n = head_;
    while (index-- > 0) n = n->next;
    return ToPosition(n);
  }

 protected:
  // Adds a moved-in element (for the typed lists' rvalue overloads).
  POSITION EmplaceHead(T&& value) { return InsertNode(nullptr, head_, std::move(value)); }
  POSITION EmplaceTail(T&& value) { return InsertNode(tail_, nullptr, std::move(value)); }

 private:
  struct Node : __POSITION {
    Node* next;
    Node* prev;
    T data;
    template <class U>
    Node(Node* p, Node* nx, U&& value) : next(nx), prev(p), data(std::forward<U>(value)) {}
  };
  // The storage of one node, or while it is free the link to the next free slot. The
  // first slot of every block links the blocks instead.
  union Slot {
    Slot* link;
    alignas(Node) unsigned char storage[sizeof(Node)];
  };

  static POSITION ToPosition(Node* n) { return n; }
  static Node* Checked(POSITION pos) {
    if (pos == nullptr) AfxThrowInvalidArgException();
    return static_cast<Node*>(pos);
  }

  template <class U>
  POSITION InsertNode(Node* before, Node* after, U&& value) {
    if (free_ == nullptr) AddBlock();
    Slot* slot = free_;
    Slot* rest = slot->link;
    Node* n;
    try {
      n = ::new (static_cast<void*>(slot->storage)) Node(before, after, std::forward<U>(value));
    } catch (...) {
      slot->link = rest;  // the failed construction may have overwritten the link
      throw;
    }
    free_ = rest;
    (before != nullptr ? before->next : head_) = n;
    (after != nullptr ? after->prev : tail_) = n;
    ++count_;
    return n;
  }
  void Unlink(Node* n) {
    (n->prev != nullptr ? n->prev->next : head_) = n->next;
    (n->next != nullptr ? n->next->prev : tail_) = n->prev;
    n->~Node();
    Slot* slot = reinterpret_cast<Slot*>(n);
    slot->link = free_;
    free_ = slot;
    --count_;
  }
  void AddBlock() {
    const INT_PTR size = nextBlock_;
    Slot* block = new Slot[static_cast<std::size_t>(size) + 1];
    block[0].link = blocks_;
    blocks_ = block;
    for (INT_PTR i = size; i >= 1; --i) {  // the lowest slot is used first
      block[i].link = free_;
      free_ = &block[i];
    }
    if (nextBlock_ < kMaxBlock) nextBlock_ = nextBlock_ * 2 < kMaxBlock ? nextBlock_ * 2 : kMaxBlock;
  }

  static constexpr INT_PTR kMaxBlock = 1024;

  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  INT_PTR count_ = 0;
  INT_PTR blockSize_;
  INT_PTR nextBlock_;
  Slot* blocks_ = nullptr;
  Slot* free_ = nullptr;
};

}  // namespace lindqar::platform

// Strings, found by exact, case-sensitive comparison.
class CStringList : public lindqar::platform::List<CString, const CString&> {
 public:
  using List::List;
  using List::AddHead;
  using List::AddTail;
  using List::Find;
  POSITION AddHead(const char* text) { return EmplaceHead(CString(text)); }
  POSITION AddTail(const char* text) { return EmplaceTail(CString(text)); }
  POSITION AddHead(CString&& text) { return EmplaceHead(std::move(text)); }
  POSITION AddTail(CString&& text) { return EmplaceTail(std::move(text)); }
  POSITION Find(const char* text, POSITION startAfter = nullptr) const {
    return List::Find(CString(text), startAfter);
  }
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

// ---------------------------------------------------------------------------------------
// CStringArray
// ---------------------------------------------------------------------------------------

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
  INT_PTR Add(const CString& text) { items_.push_back(text); return GetUpperBound(); }
  INT_PTR Add(CString&& text) { items_.push_back(std::move(text)); return GetUpperBound(); }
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

// ---------------------------------------------------------------------------------------
// Maps: CMapStringToString, CMapStringToOb, CMapStringToPtr
// ---------------------------------------------------------------------------------------

namespace lindqar::platform {

// The one map implementation behind the three string-keyed maps: a hash index over a
// linked list of associations, whose POSITION is the association. Keys are compared
// exactly (case-sensitive). The walk visits every entry once, in an unspecified order.
template <class V, class Arg>
class StringMap {
 public:
  explicit StringMap(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
  StringMap(const StringMap&) = delete;
  StringMap& operator=(const StringMap&) = delete;
  ~StringMap() { RemoveAll(); }

  INT_PTR GetCount() const { return static_cast<INT_PTR>(index_.size()); }
  INT_PTR GetSize() const { return GetCount(); }
  BOOL IsEmpty() const { return index_.empty(); }
  void InitHashTable(UINT hashSize, BOOL = TRUE) { index_.reserve(hashSize); }

  BOOL Lookup(const char* key, V& value) const {
    auto it = index_.find(Key(key));
    if (it == index_.end()) return FALSE;
    value = it->second->value;
    return TRUE;
  }
  void SetAt(const char* key, Arg value) { (*this)[key] = value; }
  // The value of `key`, added (value-initialised) when absent.
  V& operator[](const char* key) {
    std::string k = Key(key);
    auto it = index_.find(k);
    if (it != index_.end()) return it->second->value;
    // Indexed first, linked last: an allocation failure leaves the map as it was.
    auto slot = index_.emplace(k, nullptr).first;
    Assoc* a;
    try {
      a = new Assoc(k);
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
  BOOL RemoveKey(const char* key) {
    auto it = index_.find(Key(key));
    if (it == index_.end()) return FALSE;
    Assoc* a = it->second;
    index_.erase(it);
    (a->prev != nullptr ? a->prev->next : head_) = a->next;
    if (a->next != nullptr) a->next->prev = a->prev;
    delete a;
    return TRUE;
  }
  void RemoveAll() {
    while (head_ != nullptr) {
      Assoc* next = head_->next;
      delete head_;
      head_ = next;
    }
    index_.clear();
  }

  POSITION GetStartPosition() const { return head_; }
  // The entry at `pos` into `key` and `value`; `pos` moves on, null after the last entry.
  void GetNextAssoc(POSITION& pos, CString& key, V& value) const {
    if (pos == nullptr) AfxThrowInvalidArgException();
    Assoc* a = static_cast<Assoc*>(pos);
    key = a->key.c_str();
    value = a->value;
    pos = a->next;
  }

 private:
  struct Assoc : __POSITION {
    explicit Assoc(const std::string& k) : key(k), value() {}
    Assoc* next = nullptr;
    Assoc* prev = nullptr;
    std::string key;
    V value;
  };
  static std::string Key(const char* key) { return key != nullptr ? std::string(key) : std::string(); }

  std::unordered_map<std::string, Assoc*> index_;
  Assoc* head_ = nullptr;
};

}  // namespace lindqar::platform

class CMapStringToString : public lindqar::platform::StringMap<CString, const char*> {
 public:
  using StringMap::StringMap;
};

class CMapStringToOb : public lindqar::platform::StringMap<CObject*, CObject*> {
 public:
  using StringMap::StringMap;
};

class CMapStringToPtr : public lindqar::platform::StringMap<void*, void*> {
 public:
  using StringMap::StringMap;
};

// ---------------------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------------------

struct CFileStatus {
  ULONGLONG m_size = 0;
  BYTE m_attribute = 0;  // the Windows attribute bits: 0x01 read-only, 0x10 directory, ...
};

// A file of the operating system. Open reports failure by its result (and, when given, in
// an error record); Read, Write, GetLength, Close and Remove throw CFileException* instead.
class LINDQAR_API CFile : public CObject {
  DECLARE_DYNAMIC(CFile)
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
    // A stand-in addition: with modeCreate, create only when no entry of that name exists.
    modeCreateNew = 0x100000
  };
  static constexpr INT_PTR hFileNull = -1;

  CFile();
  // Opens the file, throwing CFileException* on failure.
  CFile(const char* fileName, UINT openFlags);
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;
  // Closes a file still open; failures at that point are swallowed.
  ~CFile() override;

  BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr);
  UINT Read(void* buffer, UINT count);
  void Write(const void* buffer, UINT count);
  ULONGLONG GetLength() const;
  void Close();
  // Closes without throwing.
  void Abort();
  const CString& GetFilePath() const { return path_; }

  // Non-zero when an entry of that name exists, with its attributes and size; never throws.
  static BOOL GetStatus(const char* fileName, CFileStatus& status);
  // Removes a file; throws CFileException* on failure (a read-only file is refused).
  static void Remove(const char* fileName);

  INT_PTR m_hFile;

 private:
  CString path_;
};

#endif  // LINDQAR_PLATFORM_H
