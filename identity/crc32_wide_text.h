// SPDX-License-Identifier: MIT
// The short-text kernel of StringCrc32 on x86-64 processors with AVX-512: the end of a
// zero-terminated text of up to 64 bytes is found and its bytes are folded in one pass over
// the 64 bytes from its start, without a call of strlen or of the bulk kernel; the end of
// a text of up to a few hundred bytes is found without strlen.
//
// Built only where cmake/crc_kernel.cmake defines LINDQAR_HAVE_WIDE_TEXT (x86-64 with GCC
// or Clang); it runs only where the processor and the system offer the instructions,
// which CheckWideText says.
#ifndef LINDQAR_IDENTITY_CRC32_WIDE_TEXT_H
#define LINDQAR_IDENTITY_CRC32_WIDE_TEXT_H

#if defined(LINDQAR_HAVE_WIDE_TEXT)

#include <cstddef>
#include <cstdint>

#include "identity/crc32_kernel.h"

namespace lindqar::internal {

// Whether this processor runs WideTextChecksum: AVX-512 F, BW and VL with VPCLMULQDQ,
// with the system saving their registers. The engine asks once per process.
bool CheckWideText();

// Texts of these lengths are checksummed by WideTextChecksum itself; shorter ones are
// quicker through the portable kernel's table steps.
inline constexpr std::size_t kWideTextShortest = 16;
inline constexpr std::size_t kWideTextFolded = 64;
// The aligned blocks of kWideTextBlock bytes (one AVX-512 register) that WideTextChecksum
// searches for the end of a text longer than kWideTextFolded, or near a page's end.
inline constexpr std::size_t kWideTextBlock = 64;
inline constexpr std::size_t kWideTextBlocks = 4;

// Gives the register of the zero-terminated text at `text`: folded here when its length
// is from kWideTextShortest to kWideTextFolded, by the table steps when it is shorter, by
// 16-byte lanes or the bulk kernel when longer; a text that goes on past the blocks
// searched is passed to `rest`.
//
// Every read lies on the pages of the text's own first and last bytes: the 128 bytes from
// the text on are read where they lie on its first page; elsewhere the search reads whole
// aligned blocks, which never cross a page. Only the text's own bytes enter the sum; the
// load that takes them near a page's end leaves every other byte out, faults included.
std::uint32_t WideTextChecksum(const unsigned char* text, TextRest rest);

}  // namespace lindqar::internal

#endif  // LINDQAR_HAVE_WIDE_TEXT

#endif  // LINDQAR_IDENTITY_CRC32_WIDE_TEXT_H
