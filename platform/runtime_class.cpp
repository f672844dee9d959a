// SPDX-License-Identifier: MIT
// Run-time class records, dynamic creation, CObject and CCmdTarget, and the application name.
#include <lindqar/platform/runtime_class.h>

#include <cstring>
#include <string>

#include "os/os.h"

namespace {

// Head of the registered classes, linked through m_pNextClass. A function-local static, so
// that classes registering from other translation units at load find it initialised.
CRuntimeClass*& RegisteredClasses() {
  static CRuntimeClass* head = nullptr;
  return head;
}

std::string& AppNameStorage() {
  static std::string name = lindqar::os::executableName().valueOr(std::string());
  return name;
}

}  // namespace

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  for (const CRuntimeClass* c = this; c != nullptr;
       c = c->m_pfnGetBaseClass != nullptr ? c->m_pfnGetBaseClass() : nullptr) {
    if (c == base) return TRUE;
  }
  return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(const char* className) {
  if (className == nullptr) return nullptr;
  for (CRuntimeClass* c = RegisteredClasses(); c != nullptr; c = c->m_pNextClass) {
    if (std::strcmp(c->m_lpszClassName, className) == 0) return c;
  }
  return nullptr;
}

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* newClass) {
  newClass->m_pNextClass = RegisteredClasses();
  RegisteredClasses() = newClass;
}

// CObject has no base; its record ends every chain.
CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr, nullptr};
static const AFX_CLASSINIT _init_CObject(&CObject::classCObject);

CRuntimeClass* CObject::GetThisClass() { return &classCObject; }
CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }
CObject::~CObject() = default;

BOOL CObject::IsKindOf(const CRuntimeClass* targetClass) const { return GetRuntimeClass()->IsDerivedFrom(targetClass); }

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

CCmdTarget::CCmdTarget() = default;
CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, 0, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const char* AfxGetAppName() { return AppNameStorage().c_str(); }

void AfxSetAppName(const char* appName) { AppNameStorage() = appName != nullptr ? appName : ""; }
