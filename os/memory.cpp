// SPDX-License-Identifier: MIT
// What the system offers for large scratch memory (os/os.h, "Memory"). One file for every
// system, beside the backends.
#include "os/os.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace lindqar::os {

#if defined(__linux__) && defined(MADV_HUGEPAGE)

void adviseLargePages(void* data, std::size_t bytes) {
  constexpr std::size_t kLargePage = std::size_t{2} << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  // The whole large pages inside the block: from its first boundary to its last.
  const std::size_t lead = (kLargePage - start % kLargePage) % kLargePage;
  if (bytes < lead + kLargePage) return;
  const std::size_t length = (bytes - lead) / kLargePage * kLargePage;
  // Only advice: a kernel without transparent large pages refuses it, and that is all.
  (void)::madvise(static_cast<char*>(data) + lead, length, MADV_HUGEPAGE);
}

#else

void adviseLargePages(void* /*data*/, std::size_t /*bytes*/) {}

#endif

}  // namespace lindqar::os
