// SPDX-License-Identifier: MIT
// What the system reports of the processor, beyond what the compiler's own checks tell
// (os/os.h, "The processor"). One file for every system, beside the backends: the CRC-32
// kernels' choice asks it, and the test and benchmark programs that compile the kernels
// beside a shared library compile it too.
#include "os/os.h"

#if defined(__linux__) && defined(__aarch64__)
#include <sys/auxv.h>
#endif

namespace lindqar::os {

#if defined(__linux__) && defined(__aarch64__)

// The kernel's hardware capabilities of the processor, which the C library keeps from the
// process's start (getauxval never fails for AT_HWCAP).
bool processorHasArmCrc32() { return (::getauxval(AT_HWCAP) & HWCAP_CRC32) != 0; }
bool processorHasArmPmull() { return (::getauxval(AT_HWCAP) & HWCAP_PMULL) != 0; }

#else

bool processorHasArmCrc32() { return false; }
bool processorHasArmPmull() { return false; }

#endif

}  // namespace lindqar::os
