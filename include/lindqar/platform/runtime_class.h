// SPDX-License-Identifier: MIT
/// @file
/// Run-time classes: CObject and the class records, CCmdTarget, the application name.
///
/// CObject is the root of the platform's class tree; the class records (CRuntimeClass) name a
/// class, link it to its base and may create instances; macros declare and define them.
/// CCmdTarget comes with its (empty) message maps.
///
/// @code
///   class CShape : public CObject {
///     DECLARE_DYNCREATE(CShape)
///   };
///   IMPLEMENT_DYNCREATE(CShape, CObject)                       // in one .cpp file
///
///   CObject* made = CRuntimeClass::FromName("CShape")->CreateObject();
///   made->IsKindOf(RUNTIME_CLASS(CObject));                    // TRUE
/// @endcode
///
/// A class record registers itself when the module that defines it is loaded, so FromName
/// finds classes of the host and of this library alike, by their exact name.
#ifndef LINDQAR_PLATFORM_RUNTIME_CLASS_H
#define LINDQAR_PLATFORM_RUNTIME_CLASS_H

#include <lindqar/export.h>
#include <lindqar/platform/types.h>

/// @addtogroup platform_runtime_class
/// @{

class CObject;

// ---------------------------------------------------------------------------------------
// Class records and CObject
// ---------------------------------------------------------------------------------------

/// The record of a class: its name, its base and, for dynamically creatable classes, how
/// to make an instance.
///
/// Classes register their record when the module that defines them is loaded; FromName
/// finds every registered class.
struct LINDQAR_API CRuntimeClass {
  /// The class's name, exactly as written in its source.
  const char* m_lpszClassName;
  /// The size of an instance, in bytes.
  int m_nObjectSize;
  /// The serialisation schema; 0xFFFF for classes that are not serialised.
  UINT m_wSchema;
  /// Makes a new instance with `new`; null when the class is not dynamically creatable.
  CObject* (*m_pfnCreateObject)();
  /// The record of the base class; null for CObject, the root.
  CRuntimeClass* (*m_pfnGetBaseClass)();
  /// The next registered record (the registry's link, set by AFX_CLASSINIT).
  CRuntimeClass* m_pNextClass;

  /// A new object of the class, or null when the class is not dynamically creatable.
  CObject* CreateObject() const;
  /// True when this class is `base` or derives from it.
  BOOL IsDerivedFrom(const CRuntimeClass* base) const;
  /// The registered class of that exact (case-sensitive) name, or null.
  static CRuntimeClass* FromName(const char* className);
};

/// Registers a class record at static-initialisation time (used by IMPLEMENT_DYNAMIC).
struct LINDQAR_API AFX_CLASSINIT {
  /// Adds `newClass` to the records that CRuntimeClass::FromName searches.
  explicit AFX_CLASSINIT(CRuntimeClass* newClass);
};

/// @name Run-time class macros
/// A class declares its record with DECLARE_DYNAMIC (or DECLARE_DYNCREATE) first in its
/// body, and one source file defines it with IMPLEMENT_DYNAMIC (or IMPLEMENT_DYNCREATE).
/// @{

/// The record of `class_name`: a class declared with DECLARE_DYNAMIC or DECLARE_DYNCREATE,
/// or CObject.
#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

/// Declares the class record of `class_name` in its body, for IsKindOf and FromName.
/// What follows the macro in the class body is public.
#define DECLARE_DYNAMIC(class_name)                \
 public:                                           \
  static CRuntimeClass class##class_name;          \
  static CRuntimeClass* GetThisClass();            \
  CRuntimeClass* GetRuntimeClass() const override; \
                                                   \
 protected:                                        \
  static CRuntimeClass* _GetBaseClass();           \
                                                   \
 public:

/// DECLARE_DYNAMIC, and a CreateObject that CRuntimeClass::CreateObject calls; the class
/// needs a default constructor.
#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

/// The definitions that IMPLEMENT_DYNAMIC and IMPLEMENT_DYNCREATE share; hosts use those two.
#define LINDQAR_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create)                            \
  CRuntimeClass* class_name::_GetBaseClass() { return RUNTIME_CLASS(base_class_name); }                        \
  CRuntimeClass class_name::class##class_name = {                                                              \
      #class_name, static_cast<int>(sizeof(class_name)), schema, create, &class_name::_GetBaseClass, nullptr}; \
  CRuntimeClass* class_name::GetThisClass() { return &class_name::class##class_name; }                         \
  CRuntimeClass* class_name::GetRuntimeClass() const { return &class_name::class##class_name; }                \
  static const AFX_CLASSINIT _init_##class_name(&class_name::class##class_name);

/// Defines the record that DECLARE_DYNAMIC declared, with `base_class_name` as the base, and
/// registers it when the module is loaded. Written once, in one source file.
#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  LINDQAR_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

/// IMPLEMENT_DYNAMIC for a class declared with DECLARE_DYNCREATE: its CreateObject makes
/// `new class_name`.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)         \
  CObject* class_name::CreateObject() { return new class_name; } \
  LINDQAR_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, &class_name::CreateObject)
/// @}

/// The root of the platform's class tree.
class LINDQAR_API CObject {
 public:
  /// CObject's own record, the end of every chain of bases.
  static CRuntimeClass classCObject;
  /// The record of CObject: RUNTIME_CLASS(CObject).
  static CRuntimeClass* GetThisClass();
  /// The record of the object's class: the most derived one that declares a record.
  virtual CRuntimeClass* GetRuntimeClass() const;
  /// Destroys the object; the destructor is virtual, so deleting through a CObject* is safe.
  virtual ~CObject();
  /// True when the object's class is `targetClass` or derives from it.
  BOOL IsKindOf(const CRuntimeClass* targetClass) const;

 protected:
  /// Constructs the base part of a derived object.
  CObject() = default;
  /// Objects of the platform are not copied unless a class says so.
  CObject(const CObject&) = default;
  /// Objects of the platform are not assigned unless a class says so.
  CObject& operator=(const CObject&) = default;
};

// ---------------------------------------------------------------------------------------
// Message maps (the command-routing tables of CCmdTarget; this library's maps are empty)
// ---------------------------------------------------------------------------------------

/// One entry of a message map: a message, or a range of command IDs, and its handler.
struct AFX_MSGMAP_ENTRY {
  /// The message handled; 0 ends the table.
  UINT nMessage;
  /// The notification code.
  UINT nCode;
  /// The first command or control ID.
  UINT nID;
  /// The last ID of the range (nID for a single one).
  UINT nLastID;
  /// The handler's signature, a code of the platform.
  INT_PTR nSig;
  /// The handler.
  void (*pfn)();
};

/// A message map: the entries of one class and the way to its base class's map.
struct AFX_MSGMAP {
  /// The base class's map; null at the end of the chain.
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  /// The entries, ended by one whose nMessage is 0.
  const AFX_MSGMAP_ENTRY* lpEntries;
};

/// @name Message-map macros
/// A CCmdTarget class declares its map with DECLARE_MESSAGE_MAP in its body; one source file
/// defines it between BEGIN_MESSAGE_MAP and END_MESSAGE_MAP (this library's maps hold no
/// entries):
/// @code
///   BEGIN_MESSAGE_MAP(CMyTarget, CCmdTarget)
///   END_MESSAGE_MAP()
/// @endcode
/// @{

/// Declares the message map of a CCmdTarget class in its body; what follows is public.
#define DECLARE_MESSAGE_MAP()                       \
 protected:                                         \
  static const AFX_MSGMAP* GetThisMessageMap();     \
  const AFX_MSGMAP* GetMessageMap() const override; \
                                                    \
 public:

// The two macros open and close one table, so their braces pair only across them: the
// formatter is kept off them.
// clang-format off
/// Opens the definition of the message map of `theClass`, chained to the map of `baseClass`.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                       \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }  \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                  \
    typedef baseClass TheBaseClass;                                                  \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {

/// Closes the message map that BEGIN_MESSAGE_MAP opened.
#define END_MESSAGE_MAP()                                                              \
  {0, 0, 0, 0, 0, nullptr}};                                                           \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap,              \
                                        &_messageEntries[0]};                          \
  return &messageMap;                                                                  \
  }
// clang-format on
/// @}

/// The base of classes that take part in command routing.
class LINDQAR_API CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  /// A target with CCmdTarget's empty message map.
  CCmdTarget();
  /// Destroys the target.
  ~CCmdTarget() override;

 protected:
  /// The end of every message-map chain: an empty table with no base map.
  static const AFX_MSGMAP* GetThisMessageMap();
  /// The message map of the object's class; DECLARE_MESSAGE_MAP overrides it.
  virtual const AFX_MSGMAP* GetMessageMap() const;
};

/// The running application's name as the platform keeps it for the host. Until a host sets
/// it, it is the program's file name without directory or ".exe" ("" when unknown).
LINDQAR_API const char* AfxGetAppName();
/// Sets the name AfxGetAppName gives from now on (null empties it).
/// A stand-in addition: hosts without the platform's application object say their name here.
LINDQAR_API void AfxSetAppName(const char* appName);

/// @}

#endif  // LINDQAR_PLATFORM_RUNTIME_CLASS_H
