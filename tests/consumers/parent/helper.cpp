// SPDX-License-Identifier: MIT
#include "helper.h"

#include <lindqar/strings.h>

// A null or empty version fails unless the minimum is too.
bool AtLeast(const char* version, const char* minimum) { return lindqar::qevCompareVersions(version, minimum) >= 0; }
