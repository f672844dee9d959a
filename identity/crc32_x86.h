// SPDX-License-Identifier: MIT
// The folding CRC-32 kernels of x86 processors, 64 and 32 bits (identity/crc32_x86.cpp),
// and the processor checks that say which of them may run. Each kernel gives the raw
// register after the `size` bytes at `data`, from `crc`, for runs of any length: the same
// value as Crc32Portable.
//
// Built where cmake/crc_kernel.cmake defines LINDQAR_HAVE_CLMUL (x86 with GCC or Clang);
// the rest of the build stays at the compiler's baseline, only these functions use the
// instructions they name, and the library's choice (identity/crc32_kernel.cpp) calls one
// only where its check said yes.
#ifndef LINDQAR_IDENTITY_CRC32_X86_H
#define LINDQAR_IDENTITY_CRC32_X86_H

#if defined(LINDQAR_HAVE_CLMUL)

#include <cstddef>
#include <cstdint>

namespace lindqar::internal {

// PCLMULQDQ on 16-byte lanes; needs SSE4.1 too.
std::uint32_t Crc32Clmul(std::uint32_t crc, const unsigned char* data, std::size_t size);
// VPCLMULQDQ on 32-byte registers; needs AVX2 too. Runs shorter than a few hundred bytes
// go to Crc32Clmul.
std::uint32_t Crc32Vclmul(std::uint32_t crc, const unsigned char* data, std::size_t size);

// Whether this processor, with this system, runs the kernels above.
bool ProcessorRunsClmul();
bool ProcessorRunsVclmul();
// Whether it has AVX-512 with VPCLMULQDQ, for which ISA-L has a kernel on 64-byte registers.
bool ProcessorRunsAvx512();

}  // namespace lindqar::internal

#endif  // LINDQAR_HAVE_CLMUL

#endif  // LINDQAR_IDENTITY_CRC32_X86_H
