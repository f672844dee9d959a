// SPDX-License-Identifier: MIT
// The choice of the bulk CRC-32 kernel (identity/crc32_kernel.h), made once per process
// from what the processor runs.
//
// Measured (GCC 12, release build; bench/crc_kernel_timing, in the cache), times against
// Intel ISA-L's crc32_gzip_refl over 4 KiB / 1 MiB:
// - AMD EPYC with VPCLMULQDQ and AVX2, no AVX-512, where ISA-L runs its kernel of 16-byte
//   lanes: Crc32Vclmul 0.49 / 0.49, Crc32Clmul 0.94 / 0.98, the portable kernel 2.96 / 2.70;
// - AMD EPYC with AVX-512, where ISA-L folds 64-byte registers: Crc32Avx512 0.99 / 1.00,
//   Crc32Vclmul 1.98 / 2.03;
// - the Windows builds' kernels under Wine within a few hundredths of those
//   (bench/crc_kernels_vs_isal.sh).
// So the last kernel of the list that the processor runs is the one chosen, and the
// library needs no ISA-L: the benchmarks keep it as the peer.
//
// On AArch64 the PMULL kernel is chosen where the processor has it, else the CRC32
// instructions: the same method as ISA-L's there, without its call through a dispatch.
// They have been checked under qemu-aarch64 only; no AArch64 processor has timed them
// against ISA-L yet.
#include "identity/crc32_kernel.h"

#include "identity/crc32_arm.h"
#include "identity/crc32_wide_text.h"
#include "identity/crc32_x86.h"

namespace lindqar::internal {

namespace {

std::uint32_t Portable(std::uint32_t crc, const unsigned char* data, std::size_t size) {
  return Crc32Portable(crc, data, size);
}

// Calls `take` with each bulk kernel of this build that the processor runs, in the order
// of the list: the portable one first, the fastest last.
template <class Take>
void ForEachCrcKernel(Take&& take) {
  take(CrcKernel{"portable", &Portable});
#if defined(LINDQAR_HAVE_CLMUL)
  if (ProcessorRunsClmul()) take(CrcKernel{"pclmulqdq", &Crc32Clmul});
  if (ProcessorRunsVclmul()) take(CrcKernel{"vpclmulqdq", &Crc32Vclmul});
  if (ProcessorRunsAvx512()) take(CrcKernel{"avx-512", &Crc32Avx512});
#endif
#if defined(LINDQAR_HAVE_ARM_CRC)
  if (ProcessorRunsArmCrc()) take(CrcKernel{"arm-crc32", &Crc32Arm});
#endif
#if defined(LINDQAR_HAVE_ARM_PMULL)
  if (ProcessorRunsArmPmull()) take(CrcKernel{"arm-pmull", &Crc32ArmPmull});
#endif
}

// The same for the short-text kernels, none where the build or the processor has none.
template <class Take>
void ForEachShortTextKernel([[maybe_unused]] Take&& take) {
#if defined(LINDQAR_HAVE_CLMUL)
  if (CheckClmulText()) take(ShortTextKernel{"pclmulqdq text", &ClmulTextChecksum});
  if (CheckClmulText() && ProcessorRunsVclmul()) take(ShortTextKernel{"vpclmulqdq text", &VclmulTextChecksum});
#endif
#if defined(LINDQAR_HAVE_WIDE_TEXT)
  if (CheckWideText()) take(ShortTextKernel{"avx-512 text", &WideTextChecksum});
#endif
}

CrcKernel Choose() {
  CrcKernel last{};
  ForEachCrcKernel([&](const CrcKernel& kernel) { last = kernel; });
  return last;
}

std::uint32_t ChooseAndRun(std::uint32_t crc, const unsigned char* data, std::size_t size) {
  const CrcKernelFunction chosen = Choose().run;
  g_crcBulkKernel.store(chosen, std::memory_order_relaxed);
  return chosen(crc, data, size);
}

}  // namespace

std::atomic<CrcKernelFunction> g_crcBulkKernel{&ChooseAndRun};

std::vector<CrcKernel> RunnableCrcKernels() {
  std::vector<CrcKernel> kernels;
  ForEachCrcKernel([&](const CrcKernel& kernel) { kernels.push_back(kernel); });
  return kernels;
}

std::vector<ShortTextKernel> RunnableShortTextKernels() {
  std::vector<ShortTextKernel> kernels;
  ForEachShortTextKernel([&](const ShortTextKernel& kernel) { kernels.push_back(kernel); });
  return kernels;
}

ShortTextKernel LastShortTextKernel() {
  ShortTextKernel last{"none", nullptr};
  ForEachShortTextKernel([&](const ShortTextKernel& kernel) { last = kernel; });
  return last;
}

CrcKernel ChosenCrcKernel() {
  // The first call makes the choice if no checksum has made it yet.
  static_cast<void>(Crc32Update(0, reinterpret_cast<const unsigned char*>("0123456789abcdef"), kKernelMinRun));
  const CrcKernelFunction chosen = g_crcBulkKernel.load(std::memory_order_relaxed);
  for (const CrcKernel& kernel : RunnableCrcKernels()) {
    if (kernel.run == chosen) return kernel;
  }
  return {"portable", chosen};
}

}  // namespace lindqar::internal
