// SPDX-License-Identifier: MIT
// The short-text kernel of StringCrc32 (identity/crc32_wide_text.h): AVX-512 to find the
// end, carry-less multiplication (VPCLMULQDQ) to fold, Barrett reduction to finish.
//
// A text of n <= 64 bytes is read in one 64-byte register from its first byte on, the
// bytes past it cleared, and the register's four lanes are each moved on by their distance
// from the text's end in one multiplication, then xor-ed and reduced (identity/crc32_clmul.h
// gives the representation, the constants and the reduction): a few dozen instructions
// without a loop or a call, against a call of strlen and one of the bulk kernel with its
// own set-up. It is the method of the VPCLMULQDQ text kernel (identity/crc32_x86.cpp) with
// one search and one multiplication where that one takes two.
#include "identity/crc32_wide_text.h"

#if defined(LINDQAR_HAVE_WIDE_TEXT)

#include "identity/crc32_clmul.h"

namespace lindqar::internal {

namespace {

constexpr std::size_t kBlock = kWideTextBlock;
static_assert(kBlock == clmul::kTextBlock);

// Bytes of the system's smallest page: no page starts elsewhere than at a multiple.
constexpr std::uintptr_t kPage = 4096;

// Reads outside the text are by design (see the header), so the sanitizers, which would
// report them, are told to leave these functions alone.
#define LINDQAR_WIDE_TEXT_TARGET \
  __attribute__((target("avx512f,avx512bw,avx512vl,vpclmulqdq,avx2,pclmul,sse4.1"), no_sanitize("address", "thread")))

// Addresses around the text are kept as integers and become pointers only for the loads,
// so that no pointer is formed outside the text (hence the lint exception).
inline const void* At(std::uintptr_t address) {
  return reinterpret_cast<const void*>(address);  // NOLINT(performance-no-int-to-ptr)
}

// The first n bytes of a block.
inline __mmask64 FirstBytes(std::size_t n) { return n == kBlock ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1; }

// The register of the text whose lanes are the four of z, moved by the constants k of its
// length (clmul::kTextFold) and xor-ed (GCC 12 warns of the undefined passthrough of the
// plain extracts and casts, hence the zero-masked forms).
LINDQAR_WIDE_TEXT_TARGET inline std::uint32_t FoldLanes(__m512i z, const clmul::FoldPair* k) {
  const __m512i constants = _mm512_load_si512(k);
  const __m512i w =
      _mm512_xor_si512(_mm512_clmulepi64_epi128(z, constants, 0x00), _mm512_clmulepi64_epi128(z, constants, 0x11));
  const __m256i half =
      _mm256_xor_si256(_mm512_maskz_extracti64x4_epi64(0xF, w, 0), _mm512_maskz_extracti64x4_epi64(0xF, w, 1));
  return clmul::ReduceWord96(_mm_xor_si128(_mm256_castsi256_si128(half), _mm256_extracti128_si256(half, 1)));
}

// The register of a text of 16 to 64 bytes that are the first n of z. Whole lanes need no
// mask, and their constants are known here, so that a processor that has guessed the
// length (a text of the same length as the last one) multiplies while the search still
// runs.
LINDQAR_WIDE_TEXT_TARGET inline std::uint32_t FoldText(__m512i z, std::size_t n) {
  switch (n) {
    case 16: return clmul::Reduce(_mm512_maskz_extracti32x4_epi32(0xF, z, 0));
    case 32: return FoldLanes(z, clmul::kTextFold.lane[32]);
    case 48: return FoldLanes(z, clmul::kTextFold.lane[48]);
    case 64: return FoldLanes(z, clmul::kTextFold.lane[64]);
    default: return FoldLanes(_mm512_maskz_mov_epi8(FirstBytes(n), z), clmul::kTextFold.lane[n]);
  }
}

// The text's length, or kNotFound when its end lies past the blocks searched.
constexpr std::size_t kNotFound = SIZE_MAX;

LINDQAR_WIDE_TEXT_TARGET std::size_t TextLength(std::uintptr_t text) {
  const std::uintptr_t offset = text & (kBlock - 1);
  const std::uintptr_t block = text - offset;
  const __m512i zero = _mm512_setzero_si512();
  const std::uint64_t first = _mm512_cmpeq_epi8_mask(_mm512_load_si512(At(block)), zero) >> offset;
  if (first != 0) return static_cast<std::size_t>(__builtin_ctzll(first));
  // No zero byte from the text's start to a block's end: the text goes on into the next
  // block, so that block's page is the text's own.
  for (std::size_t k = 1; k < kWideTextBlocks; ++k) {
    const std::uint64_t zeros = _mm512_cmpeq_epi8_mask(_mm512_load_si512(At(block + k * kBlock)), zero);
    if (zeros != 0) return k * kBlock - offset + static_cast<std::size_t>(__builtin_ctzll(zeros));
  }
  return kNotFound;
}

// The texts the first step leaves: those within 128 bytes of a page's end, and those that
// go on past their first 64 bytes. Their end is looked for in whole aligned blocks; a text
// of up to 64 bytes is then taken by a load that leaves every byte past it out, faults
// included. Out of line, so that the first step needs no stack frame.
[[gnu::noinline]] LINDQAR_WIDE_TEXT_TARGET std::uint32_t InBlocks(const unsigned char* text, TextRest rest) {
  const auto address = reinterpret_cast<std::uintptr_t>(text);
  const std::size_t n = TextLength(address);
  // The rest of the blocks searched holds no zero byte.
  if (n == kNotFound) return rest(text, kWideTextBlocks * kBlock - (address & (kBlock - 1)));
  if (n < kWideTextShortest) return CrcTail(0, text, n);
  if (n <= kWideTextFolded) return FoldText(_mm512_maskz_loadu_epi8(FirstBytes(n), text), n);
  if (n < clmul::kShortLanes * 16) return clmul::ShortRun(0, text, n);
  return Crc32Update(0, text, n);
}

// What the first step leaves of a text that goes on past its first 64 bytes, whose first
// 128 bytes lie on its page: the next 64 of them, then the blocks. Out of line, as InBlocks.
[[gnu::noinline]] LINDQAR_WIDE_TEXT_TARGET std::uint32_t SecondBlock(const unsigned char* text, TextRest rest) {
  const __m512i next = _mm512_loadu_si512(text + kBlock);
  const std::uint64_t zeros = _mm512_testn_epi8_mask(next, next);
  if (zeros == 0) return InBlocks(text, rest);
  return clmul::ShortRun(0, text, kBlock + static_cast<std::size_t>(__builtin_ctzll(zeros)));
}

}  // namespace

bool CheckWideText() {
  // The checks include the system's support: AVX-512 counts only where the system saves
  // the registers.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("vpclmulqdq");
}

// The first step, where the 128 bytes from the text on lie on its page: the end is looked
// for in the first 64 of them, where a text found to end is folded from the bytes read; a
// text of 64 bytes fills them, and its end is the one byte after them.
LINDQAR_WIDE_TEXT_TARGET std::uint32_t WideTextChecksum(const unsigned char* text, TextRest rest) {
  const auto address = reinterpret_cast<std::uintptr_t>(text);
  if ((address & (kPage - 1)) > kPage - 2 * kBlock) return InBlocks(text, rest);
  const __m512i z = _mm512_loadu_si512(text);
  if (const std::uint64_t zeros = _mm512_testn_epi8_mask(z, z); __builtin_expect(zeros != 0, 1)) {
    const auto n = static_cast<std::size_t>(__builtin_ctzll(zeros));
    if (n < kWideTextShortest) return CrcTail(0, text, n);
    return FoldText(z, n);
  }
  if (text[kBlock] == 0) return FoldText(z, kBlock);
  return SecondBlock(text, rest);
}

#undef LINDQAR_WIDE_TEXT_TARGET

}  // namespace lindqar::internal

#endif  // LINDQAR_HAVE_WIDE_TEXT
