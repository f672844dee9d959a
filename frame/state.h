// Process-wide state of the library that is not exported (defined in frame/globals.cpp,
// so that it is constructed after the exported objects and destroyed before them).
#ifndef LINDQAR_FRAME_STATE_H
#define LINDQAR_FRAME_STATE_H

#include <lindqar/platform.h>

namespace lindqar::internal {

// The installation root ("ZAV_HOME") once read non-empty; empty until then.
extern CString g_installRootCache;
// The platform name ("ZAV_PLATFORM") once read non-empty; empty until then.
extern CString g_platformCache;

}  // namespace lindqar::internal

#endif  // LINDQAR_FRAME_STATE_H
