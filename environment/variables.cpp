// Environment variables and the two values cached for the life of the process: the
// installation root ("ZAV_HOME") and the platform name ("ZAV_PLATFORM").
#include <lindqar/environment.h>

#include "frame/state.h"
#include "os/os.h"

namespace lindqar {
namespace {

// Fills `cache` from the variable while it is still empty. An empty cache means "not read
// yet", so an unset variable is read again next time; once filled it is never refreshed.
CString Cached(CString& cache, const char* variable) {
  if (cache.IsEmpty()) cache = qevGetEnv(variable).c_str();
  return cache;
}

}  // namespace

std::string qevGetEnv(const char* name) {
  if (name == nullptr || *name == '\0') return std::string();
  // The system's own copy of the value; unset and unreadable both come back as nothing.
  return os::environmentVariable(name).valueOr(std::string());
}

std::string qevGetEnv(const std::string& name) { return qevGetEnv(name.c_str()); }

// "ZAV_HOME": the installation root, no default. Cached after its first non-empty read.
CString qevGetZAV_HOME() { return Cached(internal::g_installRootCache, "ZAV_HOME"); }

// "ZAV_PLATFORM": the platform name, no default. Cached after its first non-empty read.
CString qevGetZAV_PLATFORM() { return Cached(internal::g_platformCache, "ZAV_PLATFORM"); }

}  // namespace lindqar
