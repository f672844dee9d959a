// SPDX-License-Identifier: MIT
// The process-wide objects, all in this one translation unit so that they are constructed
// in the order they are defined here when the library is loaded, and destroyed in the
// reverse order when it is unloaded.
#include <lindqar/frame.h>
#include <lindqar/identity.h>

#include "frame/state.h"

// 1. The class-wide list of user identity records (CDoredudUserId::m_Users) goes here.
CObList lindqar::CDoredudUserId::m_Users(10);

namespace lindqar {

CString g_strEmptyString;         // 2
std::string g_strEmptySTDString;  // 3
CStringList g_slWdir(10);         // 4
CString g_versionPrefix;          // 5

namespace internal {

KeptText g_installRootCache;  // 6
KeptText g_platformCache;     // 7

// Plain flags and answers: constant-initialised, so they hold "unknown" and "off" from
// before the first constructor above runs until the library is unloaded, and nothing
// needs destroying.
FixedAnswer g_flowKELV;
FixedAnswer g_flowTRAQ;
FixedAnswer g_flowVY;
FixedAnswer g_flowOXL;
std::atomic<bool> g_cteMode{false};

}  // namespace internal

CStringList& qevGetWdirs() { return g_slWdir; }
CStringList& qevGetWdir() { return g_slWdir; }

}  // namespace lindqar
