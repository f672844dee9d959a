// SPDX-License-Identifier: MIT
// The bulk CRC-32 kernel of the library: the raw register (no initial value, no final
// inversion) after a run of bytes, computed by the fastest kernel this build has: Intel
// ISA-L when the build found it (cmake/crc_kernel.cmake defines LINDQAR_HAVE_ISAL), else
// the portable kernel (identity/crc32_portable.h).
//
// ISA-L picks its code for the running CPU when it is first called (carry-less multiply
// folding with PCLMULQDQ, or VPCLMULQDQ where AVX-512 is there) and ran at 30 GB/s on
// large buffers here, against 8.2 for the portable kernel and 7.0 for zlib. Below 16 bytes
// it takes a slow path (8 bytes: 14.6 ns against 2.3 for the portable kernel); from 16
// bytes on it is ahead (16 bytes: 3.3 against 3.9 ns), so shorter runs stay portable.
//
// ISA-L's crc32_gzip_refl(init, ...) inverts on entry and on exit, as zlib's crc32 does;
// inverting around the call turns it into the raw register this library keeps.
//
// Inline, so that a caller pays for no call of its own: StringCrc32 of a 64-byte text
// took 8.9 ns through an out-of-line kernel, 7.8 with this one (strlen and ISA-L: 5.7).
#ifndef LINDQAR_IDENTITY_CRC32_KERNEL_H
#define LINDQAR_IDENTITY_CRC32_KERNEL_H

#include <cstddef>
#include <cstdint>

#include "identity/crc32_portable.h"

#if defined(LINDQAR_HAVE_ISAL)
#include <isa-l/crc.h>
#endif

namespace lindqar::internal {

// Runs shorter than this go through the portable kernel.
inline constexpr std::size_t kIsalMinRun = 16;

// The raw register after the `size` bytes at `data`, starting from `crc`: the same value
// as crc32Portable whichever kernel runs.
[[gnu::always_inline]] inline std::uint32_t crc32Update(std::uint32_t crc, const unsigned char* data,
                                                        std::size_t size) {
#if defined(LINDQAR_HAVE_ISAL)
  if (size < kIsalMinRun) return crcTail(crc, data, size);
  // ISA-L takes a 64-bit length; on 32-bit targets size_t never exceeds it.
  return ~crc32_gzip_refl(~crc, data, static_cast<std::uint64_t>(size));
#else
  return crc32Portable(crc, data, size);
#endif
}

}  // namespace lindqar::internal

#endif  // LINDQAR_IDENTITY_CRC32_KERNEL_H
