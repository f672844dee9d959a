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

#include "identity/crc32_kernel.h"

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

// The short-text kernel of StringCrc32 on processors without AVX-512: the end of a
// zero-terminated text is looked for in kClmulTextBlocks aligned blocks of
// kClmulTextBlock bytes from the one that holds `text` (AVX2), and a text that ends there
// is folded at once (PCLMULQDQ; the bulk kernel from 128 bytes on), without a call of
// memchr.
//
// As with the AVX-512 kernel (identity/crc32_wide_text.h), the search reads whole aligned
// blocks, which never cross a page: what it reads beside the text lies on the pages of the
// text's own first and last bytes, and only the text's own bytes enter the sum.
inline constexpr std::size_t kClmulTextBlock = 64;
inline constexpr std::size_t kClmulTextBlocks = 4;
FoundText ClmulTextChecksum(const unsigned char* text);

// How many bytes from `text` on ClmulTextChecksum found not to be zero when it did not find
// the end: the rest of the blocks it searched.
inline std::size_t ClmulTextSearched(const unsigned char* text) {
  return kClmulTextBlocks * kClmulTextBlock - (reinterpret_cast<std::uintptr_t>(text) & (kClmulTextBlock - 1));
}

// Whether this processor runs ClmulTextChecksum: AVX2, PCLMULQDQ and SSE4.1. Asked once
// per process.
bool CheckClmulText();
inline bool ProcessorRunsClmulText() {
  static const bool runs = CheckClmulText();
  return runs;
}

}  // namespace lindqar::internal

#endif  // LINDQAR_HAVE_CLMUL

#endif  // LINDQAR_IDENTITY_CRC32_X86_H
