// SPDX-License-Identifier: MIT
// The version of the loaded library: the one of the headers it was built with.
#include <lindqar/version.h>

namespace lindqar {

const char* qevGetLibraryVersion() { return LINDQAR_VERSION_STRING; }

}  // namespace lindqar
