// SPDX-License-Identifier: MIT
// The short-text kernel of StringCrc32 (identity/crc32_wide_text.h): AVX-512 to find the
// end, carry-less multiplication (VPCLMULQDQ) to fold, Barrett reduction to finish.
//
// A text of n <= 64 bytes is taken at the end of a 64-byte register with zeros before it
// (identity/crc32_clmul.h gives the representation, the constants and the reduction), and
// the register's four lanes L0..L3 are each moved on by their distance from the end and
// xor-ed: a 128-bit S with S == M (mod P), which the reduction turns into the register.
//
// The whole is a few dozen instructions without a loop or a call, against a call of memchr
// and one of the bulk kernel with its own set-up.
#include "identity/crc32_wide_text.h"

#if defined(LINDQAR_HAVE_WIDE_TEXT)

#include "identity/crc32_clmul.h"

namespace lindqar::internal {

namespace {

using clmul::FoldConstant;

// Lane i of the 64-byte register is moved by 128 * (3 - i) bits; the last lane stays.
alignas(64) constexpr std::uint64_t kLaneConstants[8] = {FoldConstant(448),
                                                         FoldConstant(384),
                                                         FoldConstant(320),
                                                         FoldConstant(256),
                                                         FoldConstant(192),
                                                         FoldConstant(128),
                                                         0,
                                                         0};

constexpr std::size_t kBlock = kWideTextBlock;

// Reads outside the text are by design (see the header), so the sanitizers, which would
// report them, are told to leave this function alone.
#define LINDQAR_WIDE_TEXT_TARGET \
  __attribute__((target("avx512f,avx512bw,avx512vl,vpclmulqdq,pclmul,sse4.1"), no_sanitize("address", "thread")))

// Addresses around the text are kept as integers and become pointers only for the loads,
// so that no pointer is formed outside the text (hence the lint exception).
inline const void* At(std::uintptr_t address) {
  return reinterpret_cast<const void*>(address);  // NOLINT(performance-no-int-to-ptr)
}

LINDQAR_WIDE_TEXT_TARGET std::uint32_t FoldText(std::uintptr_t text, std::size_t n) {
  // The n bytes at the end of the register, zeros before them; the load touches nothing
  // outside the text.
  const __mmask64 keep = ~std::uint64_t{0} << (kBlock - n);
  const __m512i z = _mm512_maskz_loadu_epi8(keep, At(text - (kBlock - n)));
  const __m512i k = _mm512_load_si512(kLaneConstants);
  const __m512i folded = _mm512_xor_si512(_mm512_clmulepi64_epi128(z, k, 0x00), _mm512_clmulepi64_epi128(z, k, 0x11));
  // The xor of the four lanes, the last one as it is (GCC 12 warns of the undefined
  // passthrough of the plain extracts, hence the zero-masked forms).
  const __m256i half = _mm256_xor_si256(_mm512_maskz_extracti64x4_epi64(0xF, folded, 0),
                                        _mm512_maskz_extracti64x4_epi64(0xF, folded, 1));
  const __m128i s = _mm_xor_si128(_mm_xor_si128(_mm256_castsi256_si128(half), _mm256_extracti128_si256(half, 1)),
                                  _mm512_maskz_extracti32x4_epi32(0xF, z, 3));

  return clmul::Reduce(s);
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

}  // namespace

bool CheckWideText() {
  // The checks include the system's support: AVX-512 counts only where the system saves
  // the registers.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("vpclmulqdq");
}

LINDQAR_WIDE_TEXT_TARGET std::uint32_t WideTextChecksum(const unsigned char* text, TextRest rest) {
  const auto address = reinterpret_cast<std::uintptr_t>(text);
  const std::size_t n = TextLength(address);
  // The rest of the blocks searched holds no zero byte.
  if (n == kNotFound) return rest(text, kWideTextBlocks * kWideTextBlock - (address & (kWideTextBlock - 1)));
  if (n < kWideTextShortest) return CrcTail(0, text, n);
  if (n > kWideTextFolded) return Crc32Update(0, text, n);
  return FoldText(address, n);
}

#undef LINDQAR_WIDE_TEXT_TARGET

}  // namespace lindqar::internal

#endif  // LINDQAR_HAVE_WIDE_TEXT
