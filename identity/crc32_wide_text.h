// SPDX-License-Identifier: MIT
// The short-text kernel of StringCrc32 on x86-64 processors with AVX-512: the end of a
// zero-terminated text of up to 64 bytes is found and its bytes are folded in one pass over
// one or two 64-byte blocks, without a call of memchr or of the bulk kernel; the end of a
// text of up to a few hundred bytes is found without memchr.
//
// Built only where cmake/crc_kernel.cmake defines LINDQAR_HAVE_WIDE_TEXT (x86-64 with GCC
// or Clang, not Windows); it runs only where the processor and the system offer the
// instructions, which kWideTextKernel says.
#ifndef LINDQAR_IDENTITY_CRC32_WIDE_TEXT_H
#define LINDQAR_IDENTITY_CRC32_WIDE_TEXT_H

#if defined(LINDQAR_HAVE_WIDE_TEXT)

#include <cstddef>
#include <cstdint>

namespace lindqar::internal {

// True when this processor runs wideTextChecksum: AVX-512 F, BW and VL with VPCLMULQDQ,
// with the system saving their registers. Set while the library loads; a call made before
// that (from another library's start-up code) sees false and takes the general path.
extern const bool kWideTextKernel;

// Texts of these lengths are checksummed by wideTextChecksum itself; shorter ones are
// quicker through the portable kernel's table steps.
inline constexpr std::size_t kWideTextShortest = 16;
inline constexpr std::size_t kWideTextFolded = 64;
// The aligned blocks of kWideTextBlock bytes (one AVX-512 register) that wideTextChecksum
// searches for the end, from the one that holds the text's start.
inline constexpr std::size_t kWideTextBlock = 64;
inline constexpr std::size_t kWideTextBlocks = 4;
// wideTextChecksum's answer when the text goes on past the blocks it looked at.
inline constexpr std::size_t kWideTextLonger = SIZE_MAX;

// Looks for the zero byte that ends the text at `text` in kWideTextBlocks aligned 64-byte
// blocks from the one that holds `text`, block by block, and returns the text's length, or
// kWideTextLonger when the end lies further on. When the length is from kWideTextShortest to kWideTextFolded,
// `crc` is set to the raw register over the text, from 0.
//
// The search reads whole aligned blocks, which never cross a page: what it reads beside
// the text lies on the pages of the text's own first and last bytes. Only the text's own
// bytes enter the sum; the load that takes them leaves every other byte out, faults
// included.
std::size_t wideTextChecksum(const unsigned char* text, std::uint32_t& crc);

// How many bytes from `text` on wideTextChecksum found not to be zero when it answered
// kWideTextLonger: the rest of the blocks it searched.
inline std::size_t wideTextSearched(const unsigned char* text) {
  return kWideTextBlocks * kWideTextBlock - (reinterpret_cast<std::uintptr_t>(text) & (kWideTextBlock - 1));
}

}  // namespace lindqar::internal

#endif  // LINDQAR_HAVE_WIDE_TEXT

#endif  // LINDQAR_IDENTITY_CRC32_WIDE_TEXT_H
