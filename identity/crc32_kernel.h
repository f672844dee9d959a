// SPDX-License-Identifier: MIT
// The bulk CRC-32 kernel of the library: the raw register (no initial value, no final
// inversion) after a run of bytes, computed by the fastest kernel this build has for the
// running processor, chosen at its first call (identity/crc32_kernel.cpp):
//
//   x86, AVX-512 and VPCLMULQDQ    Crc32Avx512 (identity/crc32_x86.cpp), 64-byte registers
//   x86, VPCLMULQDQ and AVX2       Crc32Vclmul, 32-byte registers
//   x86, PCLMULQDQ and SSE4.1      Crc32Clmul, 16-byte lanes
//   AArch64 with PMULL and CRC32   Crc32ArmPmull (identity/crc32_arm.cpp), 16-byte lanes
//   AArch64 with CRC32             Crc32Arm
//   any other processor            Crc32Portable (identity/crc32_portable.h)
//
// Runs shorter than kKernelMinRun take the portable kernel's table steps here, in the
// caller, which is quicker than a call for so few bytes.
#ifndef LINDQAR_IDENTITY_CRC32_KERNEL_H
#define LINDQAR_IDENTITY_CRC32_KERNEL_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "identity/crc32_portable.h"

namespace lindqar::internal {

using CrcKernelFunction = std::uint32_t (*)(std::uint32_t crc, const unsigned char* data, std::size_t size);

inline constexpr std::size_t kKernelMinRun = 16;

// The chosen kernel. It starts as a function that makes the choice, stores it here and
// runs it, so that a call before the library's start-up code has run (from another
// library's) is served too; the atomic makes first calls from several threads at once
// safe, and a relaxed load is a plain load.
extern std::atomic<CrcKernelFunction> g_crcBulkKernel;

// The raw register after the `size` bytes at `data`, starting from `crc`: the same value
// as Crc32Portable whichever kernel runs.
[[gnu::always_inline]] inline std::uint32_t Crc32Update(std::uint32_t crc, const unsigned char* data,
                                                        std::size_t size) {
  if (size < kKernelMinRun) return CrcTail(crc, data, size);
  return g_crcBulkKernel.load(std::memory_order_relaxed)(crc, data, size);
}

// What a short-text kernel of StringCrc32 calls for a text whose end lies past the blocks
// it searched: the raw register over the zero-terminated text from 0, its first `searched`
// bytes known not to be zero. The kernel calls it last, so that the caller's path stays a
// call of the kernel and nothing more; only texts longer than a few hundred bytes take it.
using TextRest = std::uint32_t (*)(const unsigned char* text, std::size_t searched);

// A kernel of this build, for the tests and the benchmarks, which run each one.
struct CrcKernel {
  const char* name;
  CrcKernelFunction run;
};

// The kernels of this build that the running processor runs, the portable one first.
std::vector<CrcKernel> RunnableCrcKernels();

// The same for the short-text kernels of StringCrc32, none where the build or the
// processor has none.
struct ShortTextKernel {
  const char* name;
  std::uint32_t (*run)(const unsigned char* text, TextRest rest);
};
std::vector<ShortTextKernel> RunnableShortTextKernels();

// The one the engine runs: the last of them, or a null `run` where there is none. Unlike
// the lists, it allocates nothing, so the engine's first text cannot fail on memory.
ShortTextKernel LastShortTextKernel();

// The one Crc32Update runs.
CrcKernel ChosenCrcKernel();

}  // namespace lindqar::internal

#endif  // LINDQAR_IDENTITY_CRC32_KERNEL_H
