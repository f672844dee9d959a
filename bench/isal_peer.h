// SPDX-License-Identifier: MIT
// Intel ISA-L's CRC-32, the peer of the CRC benchmarks, where the build found it
// (bench/CMakeLists.txt defines LINDQAR_BENCH_HAVE_ISAL): one more bulk kernel beside the
// library's, named "isa-l". ISA-L's crc32_gzip_refl(init, ...) inverts on entry and on exit,
// as zlib's crc32 does; inverting around the call gives the raw register the kernels keep.
#ifndef LINDQAR_BENCH_ISAL_PEER_H
#define LINDQAR_BENCH_ISAL_PEER_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "identity/crc32_kernel.h"
#include "identity/crc32_x86.h"

#if defined(LINDQAR_BENCH_HAVE_ISAL)
#include <isa-l/crc.h>
#endif

namespace lindqar::bench {

#if defined(LINDQAR_BENCH_HAVE_ISAL)
inline constexpr bool kHaveIsal = true;

inline std::uint32_t IsalKernel(std::uint32_t crc, const unsigned char* data, std::size_t size) {
  // ISA-L takes a 64-bit length; on 32-bit targets size_t never exceeds it.
  const std::uint32_t raw = ~crc32_gzip_refl(~crc, data, static_cast<std::uint64_t>(size));
#if defined(LINDQAR_HAVE_CLMUL)
  // Its kernel of 64-byte registers returns with their upper halves in use, which would
  // slow the kernel of 16-byte registers timed after it.
  internal::ClearUpperHalves();
#endif
  return raw;
}
#else
inline constexpr bool kHaveIsal = false;
#endif

// The library's kernels that this processor runs, then ISA-L's where the build has it.
inline std::vector<internal::CrcKernel> KernelsAndPeer() {
  std::vector<internal::CrcKernel> kernels = internal::RunnableCrcKernels();
#if defined(LINDQAR_BENCH_HAVE_ISAL)
  kernels.push_back({"isa-l", &IsalKernel});
#endif
  return kernels;
}

}  // namespace lindqar::bench

#endif  // LINDQAR_BENCH_ISAL_PEER_H
