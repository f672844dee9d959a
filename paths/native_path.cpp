// SPDX-License-Identifier: MIT
// The path text in the form the operating system takes, for hosts that open what the
// library returns. The library's own text keeps its backslashes; only this hand-over
// changes them, and only where the system wants slashes.
#include <lindqar/paths.h>

#include "os/os.h"

namespace lindqar {

CString qevGetNativePath(const CString& path) {
  const std::string native = os::nativePath(path.str());
  return CString(native.data(), static_cast<int>(native.size()));
}

}  // namespace lindqar
