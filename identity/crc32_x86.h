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

// VPCLMULQDQ on 64-byte registers (AVX-512 F); needs what Crc32Vclmul needs too, which
// takes runs shorter than 512 bytes.
std::uint32_t Crc32Avx512(std::uint32_t crc, const unsigned char* data, std::size_t size);

// Whether this processor, with this system, runs the kernels above.
bool ProcessorRunsClmul();
bool ProcessorRunsVclmul();
bool ProcessorRunsAvx512();

// Sets the upper halves of the 32- and 64-byte registers to zero where the processor has
// them (AVX), as the compilers do on leaving a function that used them: code of 16-byte
// registers after a kernel that left them in use waits on them (the PCLMULQDQ kernel ran
// at half its speed after ISA-L's of 64-byte registers, the benchmarks' peer). Nothing
// elsewhere.
void ClearUpperHalves();

// The short-text kernel of StringCrc32 on processors without AVX-512: the end of a
// zero-terminated text is looked for in the kClmulTextBlocks * kClmulTextBlock bytes from
// `text` on (AVX2), and a text that ends there is folded at once (PCLMULQDQ; the bulk
// kernel from 128 bytes on), without a call of memchr; a text that goes on is passed to
// `rest`. A text of up to 64 bytes is found with one 64-byte read and folded from the
// bytes read, the call costing one relaxed load and a comparison beside the kernel's own
// work (measured here, AMD EPYC with VPCLMULQDQ: StringCrc32 of 16 / 32 / 64 bytes in
// 0.82 / 0.88 / 0.73 of the time of strlen and ISA-L, against 1.12 / 1.21 / 1.19 with a
// search of four blocks, a fold of the found length and a check of the result in the
// caller).
//
// Every read lies on the pages of the text's own first and last bytes: the reads from the
// text on stay on its first page, and near a page's end the search reads whole aligned
// blocks, which never cross a page. Only the text's own bytes enter the sum.
inline constexpr std::size_t kClmulTextBlock = 64;
inline constexpr std::size_t kClmulTextBlocks = 4;
std::uint32_t ClmulTextChecksum(const unsigned char* text, TextRest rest);
// The same with VPCLMULQDQ for the folds, two lanes a multiplication, where
// ProcessorRunsVclmul says so.
std::uint32_t VclmulTextChecksum(const unsigned char* text, TextRest rest);

// Whether this processor runs ClmulTextChecksum: AVX2, PCLMULQDQ and SSE4.1. The engine
// asks once per process.
bool CheckClmulText();

}  // namespace lindqar::internal

#endif  // LINDQAR_HAVE_CLMUL

#endif  // LINDQAR_IDENTITY_CRC32_X86_H
