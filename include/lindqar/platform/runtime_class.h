// Run-time classes: CObject, the root of the platform's class tree, the class records
// (CRuntimeClass) that name a class, link it to its base and may create instances, the
// macros that declare and define them, CCmdTarget with its (empty) message maps, and the
// application name.
//
//   class CShape : public CObject {
//     DECLARE_DYNCREATE(CShape)
//   };
//   IMPLEMENT_DYNCREATE(CShape, CObject)                       // in one .cpp file
//
//   CObject* made = CRuntimeClass::FromName("CShape")->CreateObject();
//   made->IsKindOf(RUNTIME_CLASS(CObject));                    // TRUE
//
// A class record registers itself when the module that defines it is loaded, so FromName
// finds classes of the host and of this library alike, by their exact name.
#ifndef LINDQAR_PLATFORM_RUNTIME_CLASS_H
#define LINDQAR_PLATFORM_RUNTIME_CLASS_H

#include <lindqar/export.h>
#include <lindqar/platform/types.h>

class CObject;

// ---------------------------------------------------------------------------------------
// Class records and CObject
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

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define LINDQAR_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create)                            \
  CRuntimeClass* class_name::_GetBaseClass() { return RUNTIME_CLASS(base_class_name); }                        \
  CRuntimeClass class_name::class##class_name = {                                                              \
      #class_name, static_cast<int>(sizeof(class_name)), schema, create, &class_name::_GetBaseClass, nullptr}; \
  CRuntimeClass* class_name::GetThisClass() { return &class_name::class##class_name; }                         \
  CRuntimeClass* class_name::GetRuntimeClass() const { return &class_name::class##class_name; }                \
  static const AFX_CLASSINIT _init_##class_name(&class_name::class##class_name);

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  LINDQAR_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)         \
  CObject* class_name::CreateObject() { return new class_name; } \
  LINDQAR_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, &class_name::CreateObject)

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

#define DECLARE_MESSAGE_MAP()                       \
 protected:                                         \
  static const AFX_MSGMAP* GetThisMessageMap();     \
  const AFX_MSGMAP* GetMessageMap() const override; \
                                                    \
 public:

// The two macros open and close one table, so their braces pair only across them: the
// formatter is kept off them.
// clang-format off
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
// clang-format on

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

#endif  // LINDQAR_PLATFORM_RUNTIME_CLASS_H
