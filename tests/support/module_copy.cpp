// SPDX-License-Identifier: MIT
// A second copy of the library's DLL, loaded and unloaded by hand (Windows only).
#include "tests/support/module_copy.h"

#include <lindqar/frame.h>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace lindqar::test {

#ifdef _WIN32

namespace {

template <typename T>
T Export(HMODULE module, const char* name) {
  return reinterpret_cast<T>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

}  // namespace

std::optional<ModuleCopyResult> LoadLibraryCopy(const std::string& directory, int cause) {
  // A static build links the library into the program: there is no DLL to copy.
  const HMODULE linkedModule = ::GetModuleHandleA("lindqar70.dll");
  if (linkedModule == nullptr) return std::nullopt;
  ModuleCopyResult result;
  char linked[MAX_PATH + 1] = {};
  if (::GetModuleFileNameA(linkedModule, linked, MAX_PATH) == 0) {
    ADD_FAILURE() << "no file name for lindqar70.dll";
    return result;
  }
  const std::string copyName = "lindqar70-copy.dll";
  const std::string copy = directory + "\\" + copyName;
  if (!::CopyFileA(linked, copy.c_str(), TRUE)) {
    ADD_FAILURE() << "cannot copy " << linked << " to " << copy;
    return result;
  }

  const HMODULE module = ::LoadLibraryA(copy.c_str());
  result.loaded = module != nullptr;
  if (module == nullptr) return result;
  using Message = std::string& (*)(int, std::string&);
  if (const Message message = Export<Message>(module, "GetCFileExceptionMsg")) {
    result.plainExport = true;
    message(cause, result.message);
  }
  // The C++ name of lindqar::g_slWdir, as g++ decorates it.
  const auto* wdirs = Export<const CStringList*>(module, "_ZN7lindqar8g_slWdirE");
  result.ownEmptyWorkingDirs = wdirs != nullptr && wdirs != &g_slWdir && wdirs->IsEmpty();
  result.unloaded = ::FreeLibrary(module) != 0 && ::GetModuleHandleA(copyName.c_str()) == nullptr;
  return result;
}

#else

std::optional<ModuleCopyResult> LoadLibraryCopy(const std::string&, int) { return std::nullopt; }

#endif

}  // namespace lindqar::test
