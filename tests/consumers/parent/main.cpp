// SPDX-License-Identifier: MIT
// Prints the library's version and one answer of the parent's own library: 0 when both
// are what they should be.
#include "helper.h"

#include <lindqar/version.h>

#include <cstdio>

int main() {
  std::printf("lindqar70 %s, 7.9.10 >= 7.9.2: %s\n",
              lindqar::qevGetLibraryVersion(),
              AtLeast("7.9.10", "7.9.2") ? "yes" : "no");
  return AtLeast("7.9.10", "7.9.2") && !AtLeast("7.9.2", "7.9.10") ? 0 : 1;
}
