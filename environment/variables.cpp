// SPDX-License-Identifier: MIT
// Environment variables and the two values cached for the life of the process: the
// installation root ("ZAV_HOME") and the platform name ("ZAV_PLATFORM").
#include <lindqar/environment.h>

#include "frame/state.h"
#include "os/os.h"

namespace lindqar {

std::string qevGetEnv(const char* name) {
  if (name == nullptr || *name == '\0') return std::string();
  // The system's own copy of the value; unset and unreadable both come back as nothing.
  return os::environmentVariable(name).valueOr(std::string());
}

std::string qevGetEnv(const std::string& name) { return qevGetEnv(name.c_str()); }

// "ZAV_HOME": the installation root, no default. Kept from its first non-empty read; while
// it is unset or empty every call reads it again.
CString qevGetZAV_HOME() {
  return internal::g_installRootCache.Get([] { return qevGetEnv("ZAV_HOME"); });
}

// "ZAV_PLATFORM": the platform name, no default. Kept by the same rule, on its own.
CString qevGetZAV_PLATFORM() {
  return internal::g_platformCache.Get([] { return qevGetEnv("ZAV_PLATFORM"); });
}

}  // namespace lindqar
