// SPDX-License-Identifier: MIT
// The CRC-32 kernel of AArch64 processors (identity/crc32_arm.h). Each instruction folds
// its bytes into the register in a few cycles; words are loaded with memcpy, which
// compilers turn into plain loads (AArch64 loads need no alignment).
#include "identity/crc32_arm.h"

#if defined(LINDQAR_HAVE_ARM_CRC)

#include <arm_acle.h>

#include <cstring>

#include "os/os.h"

// The instructions the kernel needs, where the rest of the build does not target them.
#if defined(LINDQAR_ARM_CRC_BY_ATTRIBUTE)
#define LINDQAR_ARM_CRC_TARGET __attribute__((target("+crc")))
#else
#define LINDQAR_ARM_CRC_TARGET
#endif

namespace lindqar::internal {

namespace {

template <typename Word>
Word LoadWord(const unsigned char* p) {
  Word w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

}  // namespace

bool ProcessorRunsArmCrc() { return os::processorHasArmCrc32(); }

LINDQAR_ARM_CRC_TARGET std::uint32_t Crc32Arm(std::uint32_t crc, const unsigned char* data, std::size_t size) {
  const unsigned char* p = data;
  std::size_t n = size;
  for (; n >= 32; n -= 32, p += 32) {
    crc = __crc32d(crc, LoadWord<std::uint64_t>(p));
    crc = __crc32d(crc, LoadWord<std::uint64_t>(p + 8));
    crc = __crc32d(crc, LoadWord<std::uint64_t>(p + 16));
    crc = __crc32d(crc, LoadWord<std::uint64_t>(p + 24));
  }
  for (; n >= 8; n -= 8, p += 8) crc = __crc32d(crc, LoadWord<std::uint64_t>(p));
  if (n >= 4) {
    crc = __crc32w(crc, LoadWord<std::uint32_t>(p));
    p += 4;
    n -= 4;
  }
  if (n >= 2) {
    crc = __crc32h(crc, LoadWord<std::uint16_t>(p));
    p += 2;
    n -= 2;
  }
  if (n != 0) crc = __crc32b(crc, *p);
  return crc;
}

}  // namespace lindqar::internal

#undef LINDQAR_ARM_CRC_TARGET

#endif  // LINDQAR_HAVE_ARM_CRC
