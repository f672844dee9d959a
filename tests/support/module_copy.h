// SPDX-License-Identifier: MIT
// Loading the library a second time, by hand, as a host that looks its functions up by name
// does: the module entry and the plain export name of GetCFileExceptionMsg (Windows).
#ifndef LINDQAR_TESTS_SUPPORT_MODULE_COPY_H
#define LINDQAR_TESTS_SUPPORT_MODULE_COPY_H

#include <optional>
#include <string>

namespace lindqar::test {

struct ModuleCopyResult {
  bool loaded = false;               // the loader accepted the copy (its entry returned 1)
  bool plainExport = false;          // GetCFileExceptionMsg was found under its plain name
  std::string message;               // what that function gave for the cause
  bool ownEmptyWorkingDirs = false;  // the copy's g_slWdir: its own object, empty after load
  bool unloaded = false;             // the copy is gone from the process after FreeLibrary
};

// Windows: copies the library's DLL (the one this program uses) under another name into
// `directory`, so that it loads as a module of its own; loads it, calls GetCFileExceptionMsg
// through its plain export name with `cause`, reads the copy's g_slWdir, and unloads it.
// nullopt where the library is no DLL: on POSIX, and in a static build.
std::optional<ModuleCopyResult> LoadLibraryCopy(const std::string& directory, int cause);

}  // namespace lindqar::test

#endif  // LINDQAR_TESTS_SUPPORT_MODULE_COPY_H
