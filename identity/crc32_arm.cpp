// SPDX-License-Identifier: MIT
// The CRC-32 kernels of AArch64 processors (identity/crc32_arm.h). Each CRC32 instruction
// folds its bytes into the register in a few cycles; words are loaded with memcpy, which
// compilers turn into plain loads (AArch64 loads need no alignment).
//
// The PMULL kernel folds eight 16-byte lanes side by side, as the x86 kernels do
// (identity/crc32_fold.h gives the representation and the constants; the method is that
// of Intel's "Fast CRC Computation for Generic Polynomials Using PCLMULQDQ Instruction",
// V. Gopal et al., 2009): each step moves every lane 128 bytes on and xors in its next
// piece, so the multiplications do not wait for each other, where the CRC32 instructions
// form one chain. The lanes joined give one lane congruent to the run so far, whose 16
// bytes the CRC32 instructions turn into the register; they take the rest of the run too.
#include "identity/crc32_arm.h"

#if defined(LINDQAR_HAVE_ARM_CRC)

#include <arm_acle.h>

#include <cstring>
#include <utility>

#if defined(LINDQAR_HAVE_ARM_PMULL)
#include <arm_neon.h>

#include "identity/crc32_fold.h"
#endif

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

#if defined(LINDQAR_HAVE_ARM_PMULL)

// The instructions of the PMULL kernel: its multiplications, and the CRC32 instructions
// of its end.
#define LINDQAR_ARM_PMULL_TARGET __attribute__((target("+crc+crypto")))

namespace lindqar::internal {

namespace {

constexpr std::size_t kLanes = 8;
constexpr std::size_t kLane = 16;
constexpr std::size_t kBlock = kLanes * kLane;

LINDQAR_ARM_PMULL_TARGET inline uint64x2_t LoadLane(const unsigned char* p) {
  return vreinterpretq_u64_u8(vld1q_u8(p));
}

LINDQAR_ARM_PMULL_TARGET inline uint64x2_t Pair(clmul::FoldPair k) {
  return vcombine_u64(vcreate_u64(k.low), vcreate_u64(k.high));
}

// The lane x moved on by the distance of the constants k.
LINDQAR_ARM_PMULL_TARGET inline uint64x2_t Fold(uint64x2_t x, uint64x2_t k) {
  const poly64x2_t px = vreinterpretq_p64_u64(x);
  const poly64x2_t pk = vreinterpretq_p64_u64(k);
  const poly128_t low = vmull_p64(vgetq_lane_p64(px, 0), vgetq_lane_p64(pk, 0));
  const poly128_t high = vmull_high_p64(px, pk);
  return veorq_u64(vreinterpretq_u64_p128(low), vreinterpretq_u64_p128(high));
}

// Moves lane j of `lanes` on by its distance from the last lane, xor-ing them into one.
template <std::size_t... J>
LINDQAR_ARM_PMULL_TARGET inline uint64x2_t JoinLanes(const uint64x2_t (&lanes)[sizeof...(J) + 1],
                                                     std::index_sequence<J...> /*lanes*/) {
  constexpr std::size_t kLast = sizeof...(J);
  uint64x2_t x = lanes[kLast];
  ((x = veorq_u64(x, Fold(lanes[J], Pair(clmul::FoldBy(unsigned{128} * (kLast - J)))))), ...);
  return x;
}

}  // namespace

bool ProcessorRunsArmPmull() { return os::processorHasArmCrc32() && os::processorHasArmPmull(); }

LINDQAR_ARM_PMULL_TARGET std::uint32_t Crc32ArmPmull(std::uint32_t crc, const unsigned char* data, std::size_t size) {
  if (size < 2 * kBlock) return Crc32Arm(crc, data, size);
  const unsigned char* p = data;
  const unsigned char* const end = data + size;
  uint64x2_t lanes[kLanes];
  lanes[0] = veorq_u64(LoadLane(p), vcombine_u64(vcreate_u64(crc), vcreate_u64(0)));
#pragma GCC unroll 8
  for (std::size_t j = 1; j < kLanes; ++j) lanes[j] = LoadLane(p + j * kLane);
  p += kBlock;
  const uint64x2_t k = Pair(clmul::FoldBy(unsigned{128} * kLanes));
  for (; static_cast<std::size_t>(end - p) >= kBlock; p += kBlock) {
#pragma GCC unroll 8
    for (std::size_t j = 0; j < kLanes; ++j) lanes[j] = veorq_u64(Fold(lanes[j], k), LoadLane(p + j * kLane));
  }
  const uint64x2_t x = JoinLanes(lanes, std::make_index_sequence<kLanes - 1>());
  crc = __crc32d(__crc32d(0, vgetq_lane_u64(x, 0)), vgetq_lane_u64(x, 1));
  return Crc32Arm(crc, p, static_cast<std::size_t>(end - p));
}

}  // namespace lindqar::internal

#undef LINDQAR_ARM_PMULL_TARGET

#endif  // LINDQAR_HAVE_ARM_PMULL

#undef LINDQAR_ARM_CRC_TARGET

#endif  // LINDQAR_HAVE_ARM_CRC
