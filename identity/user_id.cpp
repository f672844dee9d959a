// SPDX-License-Identifier: MIT
// The user identity record (CDoredudUserId), its class record and message map, and the
// logon and computer names on their own. The class-wide list m_Users is defined with the
// other process-wide objects in frame/globals.cpp, first of them all.
#include <lindqar/identity.h>

#include "os/os.h"

namespace lindqar {

namespace {

constexpr const char* kUnknown = "Unknown";

bool Present(const char* text) { return text != nullptr && *text != '\0'; }

}  // namespace

IMPLEMENT_DYNCREATE(CDoredudUserId, CCmdTarget)

BEGIN_MESSAGE_MAP(CDoredudUserId, CCmdTarget)
END_MESSAGE_MAP()

CDoredudUserId::CDoredudUserId(const char* appName, const char* appVersion, const char* userId, const char* hostName,
                               long pid, long shareId) {
  // The host's name as the platform keeps it (set by the host, else the program's file
  // name); "Unknown" only when neither gives one.
  m_AppName = Present(appName) ? appName : AfxGetAppName();
  if (m_AppName.IsEmpty()) m_AppName = kUnknown;
  m_AppVersion = Present(appVersion) ? appVersion : kUnknown;
  m_UserId = Present(userId) ? CString(userId) : qevGetUserName();
  m_HostName = Present(hostName) ? CString(hostName) : qevGetMachineAdress();
  m_Pid = pid != -1 ? pid : os::processId();
  m_ShareId = shareId != -1 ? static_cast<long long>(shareId) : static_cast<long long>(os::currentTime32());
  // Last, so that a record whose construction failed is never listed.
  m_Users.AddTail(this);
}

CDoredudUserId::~CDoredudUserId() {
  const POSITION pos = m_Users.Find(this);
  if (pos != nullptr) m_Users.RemoveAt(pos);
}

void CDoredudUserId::SetAppName(const char* appName) { m_AppName = appName; }
void CDoredudUserId::SetAppVersion(const char* appVersion) { m_AppVersion = appVersion; }
void CDoredudUserId::SetUserEmail(const char* userEmail) { m_UserEmail = userEmail; }
void CDoredudUserId::SetUserId(const char* userId) { m_UserId = userId; }
void CDoredudUserId::SetHostName(const char* hostName) { m_HostName = hostName; }

CString qevGetUserName() {
  const os::Result<std::string> name = os::userName();
  return name ? CString(name->c_str()) : CString(kUnknown);
}

CString qevGetMachineAdress() {
  const os::Result<std::string> name = os::computerName();
  return name ? CString(name->c_str()) : CString(kUnknown);
}

}  // namespace lindqar
