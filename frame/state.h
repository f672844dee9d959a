// SPDX-License-Identifier: MIT
// Process-wide state of the library that is not exported, in the order the frame keeps it:
// the two caches are defined right after the exported objects (frame/globals.cpp), so they
// are destroyed before them; the flow answers and the CTE mode follow and need no
// destruction. All of them are constant-initialised (empty, unknown, off) and therefore
// valid before any constructor of the library runs. Every one is safe to read and fill
// from several threads at once (frame/caches.h).
#ifndef LINDQAR_FRAME_STATE_H
#define LINDQAR_FRAME_STATE_H

#include <atomic>

#include "frame/caches.h"

namespace lindqar::internal {

// 6. The installation root ("ZAV_HOME") once read non-empty; empty until then.
extern KeptText g_installRootCache;
// 7. The platform name ("ZAV_PLATFORM") once read non-empty; empty until then.
extern KeptText g_platformCache;

// The four flow answers, each fixed by the first call of its test.
extern FixedAnswer g_flowKELV;
extern FixedAnswer g_flowTRAQ;
extern FixedAnswer g_flowVY;
extern FixedAnswer g_flowOXL;
// The CTE mode, off until a host sets it.
extern std::atomic<bool> g_cteMode;

}  // namespace lindqar::internal

#endif  // LINDQAR_FRAME_STATE_H
