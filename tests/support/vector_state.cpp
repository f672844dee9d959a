// SPDX-License-Identifier: MIT
#include "tests/support/vector_state.h"

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace lindqar::test {

std::optional<bool> UpperHalvesInUse() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned eax = 0;
  unsigned ebx = 0;
  unsigned ecx = 0;
  unsigned edx = 0;
  // XGETBV with ECX = 1 (the components in use) exists where CPUID leaf 0Dh, sub-leaf 1,
  // sets EAX bit 2; it needs the system's XSAVE support (CPUID leaf 1, ECX bit 27).
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0 || (ecx & (1u << 27)) == 0) return std::nullopt;
  if (__get_cpuid_count(0xD, 1, &eax, &ebx, &ecx, &edx) == 0 || (eax & (1u << 2)) == 0) return std::nullopt;
  std::uint32_t low = 0;
  std::uint32_t high = 0;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
  static_cast<void>(high);
  // Bit 2: the upper 16 bytes of registers 0-15; bit 6: the upper 32 bytes of their 64.
  return (low & ((1u << 2) | (1u << 6))) != 0;
#else
  return std::nullopt;
#endif
}

}  // namespace lindqar::test
