// SPDX-License-Identifier: MIT
// The short-text kernel of StringCrc32 (identity/crc32_wide_text.h): AVX-512 to find the
// end, carry-less multiplication (VPCLMULQDQ) to fold, Barrett reduction to finish.
//
// Representation. A 16-byte lane holds message bytes in order, first byte lowest, each
// byte's low bit first (the reflected order of this CRC). Read as a polynomial over GF(2),
// the message's first bit is its highest power, and the raw register over a message M is
// M * x^32 mod P. Leading zero bytes do not change that value, so a text of n <= 64 bytes
// is taken at the end of a 64-byte register with zeros before it, and the register's four
// lanes L0..L3 give M = L0 x^384 + L1 x^256 + L2 x^128 + L3.
//
// Folding. A lane is H x^64 + G, H its first eight bytes (the low quadword), G the rest.
// The carry-less product of a quadword and foldConstant(T), the 33-bit reflected form of
// x^(T-32) mod P shifted left by one place, is a 128-bit lane congruent to the quadword
// times x^T (the product of two reflected 64-bit numbers comes out one place short, which
// the shift makes up for). So each lane is replaced by two products with the constants of
// its distance from the end, and the xor of the four lanes is a 128-bit S with
// S == M (mod P).
//
// Reduction to 32 bits, all congruences mod P:
//  1. S x^64 == H_S * foldConstant(128) + G_S x^64: a 96-bit W in the lane's first 12 bytes,
//     with W == S x^32, the register wanted;
//  2. W = A x^64 + B (A its first four bytes): A * foldConstant(96) + B x^64 leaves a 64-bit
//     V == W in the low quadword;
//  3. V mod P by Barrett's method: q = floor(floor(V / x^32) * mu / x^32) with
//     mu = floor(x^64 / P), and V + q P, whose low 32 bits are the register.
//
// The whole is a few dozen instructions without a loop or a call, against a call of memchr
// and one of the bulk kernel with its own set-up.
#include "identity/crc32_wide_text.h"

#if defined(LINDQAR_HAVE_WIDE_TEXT)

#include <immintrin.h>

#include "identity/crc32_portable.h"

namespace lindqar::internal {

namespace {

// x^n mod P in the reflected form of the register (bit 0 holds x^31).
constexpr std::uint32_t powerModP(unsigned n) {
  std::uint32_t r = 0x80000000u;  // x^0
  for (unsigned i = 0; i < n; ++i) r = (r & 1u) != 0 ? (r >> 1) ^ kPolyReflected : r >> 1;
  return r;
}

// The multiplier that moves a quadword by T bits (see above).
constexpr std::uint64_t foldConstant(unsigned t) { return std::uint64_t{powerModP(t - 32)} << 1; }

// The 33-bit reflected forms of P and of mu = floor(x^64 / P), for the Barrett step.
constexpr std::uint64_t kPolyNormal = 0x104C11DB7ull;  // x^32 + x^26 + ... + x + 1
constexpr std::uint64_t reflect33(std::uint64_t v) {
  std::uint64_t r = 0;
  for (int i = 0; i < 33; ++i) r |= ((v >> i) & 1u) << (32 - i);
  return r;
}
constexpr std::uint64_t quotientOfX64() {
  // Long division of x^64 by P; the quotient has degree 32.
  std::uint64_t rest = 0;  // the running remainder, below x^33
  std::uint64_t quotient = 0;
  for (int bit = 64; bit >= 0; --bit) {
    rest = (rest << 1) | (bit == 64 ? 1u : 0u);
    quotient <<= 1;
    if ((rest >> 32) & 1u) {
      rest ^= kPolyNormal;
      quotient |= 1u;
    }
  }
  return quotient;
}
constexpr std::uint64_t kPolyFolded = reflect33(kPolyNormal);
constexpr std::uint64_t kMuFolded = reflect33(quotientOfX64());
static_assert(quotientOfX64() >> 32 == 1, "mu has degree 32");

// Lane i of the 64-byte register is moved by 128 * (3 - i) bits; the last lane stays.
alignas(64) constexpr std::uint64_t kLaneConstants[8] = {foldConstant(448),
                                                         foldConstant(384),
                                                         foldConstant(320),
                                                         foldConstant(256),
                                                         foldConstant(192),
                                                         foldConstant(128),
                                                         0,
                                                         0};

constexpr std::size_t kBlock = kWideTextBlock;

// Reads outside the text are by design (see the header), so the sanitizers, which would
// report them, are told to leave this function alone.
#define LINDQAR_WIDE_TEXT_TARGET \
  __attribute__((target("avx512f,avx512bw,avx512vl,vpclmulqdq,pclmul,sse4.1"), no_sanitize("address", "thread")))

// Addresses around the text are kept as integers and become pointers only for the loads,
// so that no pointer is formed outside the text (hence the lint exception).
inline const void* at(std::uintptr_t address) {
  return reinterpret_cast<const void*>(address);  // NOLINT(performance-no-int-to-ptr)
}

LINDQAR_WIDE_TEXT_TARGET std::uint32_t foldText(std::uintptr_t text, std::size_t n) {
  // The n bytes at the end of the register, zeros before them; the load touches nothing
  // outside the text.
  const __mmask64 keep = ~std::uint64_t{0} << (kBlock - n);
  const __m512i z = _mm512_maskz_loadu_epi8(keep, at(text - (kBlock - n)));
  const __m512i k = _mm512_load_si512(kLaneConstants);
  const __m512i folded = _mm512_xor_si512(_mm512_clmulepi64_epi128(z, k, 0x00), _mm512_clmulepi64_epi128(z, k, 0x11));
  // The xor of the four lanes, the last one as it is (GCC 12 warns of the undefined
  // passthrough of the plain extracts, hence the zero-masked forms).
  const __m256i half = _mm256_xor_si256(_mm512_maskz_extracti64x4_epi64(0xF, folded, 0),
                                        _mm512_maskz_extracti64x4_epi64(0xF, folded, 1));
  const __m128i s = _mm_xor_si128(_mm_xor_si128(_mm256_castsi256_si128(half), _mm256_extracti128_si256(half, 1)),
                                  _mm512_maskz_extracti32x4_epi32(0xF, z, 3));

  const __m128i steps =
      _mm_set_epi64x(static_cast<long long>(foldConstant(96)), static_cast<long long>(foldConstant(128)));
  const __m128i low32 = _mm_set_epi32(0, -1, 0, -1);
  const __m128i w = _mm_xor_si128(_mm_clmulepi64_si128(s, steps, 0x00), _mm_srli_si128(s, 8));
  const __m128i v = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(w, low32), steps, 0x10), _mm_srli_si128(w, 4));
  const __m128i barrett = _mm_set_epi64x(static_cast<long long>(kMuFolded), static_cast<long long>(kPolyFolded));
  const __m128i q = _mm_clmulepi64_si128(_mm_and_si128(v, low32), barrett, 0x10);
  const __m128i qp = _mm_clmulepi64_si128(_mm_and_si128(q, low32), barrett, 0x00);
  return static_cast<std::uint32_t>(_mm_extract_epi32(_mm_xor_si128(v, qp), 1));
}

LINDQAR_WIDE_TEXT_TARGET std::size_t textLength(std::uintptr_t text) {
  const std::uintptr_t offset = text & (kBlock - 1);
  const std::uintptr_t block = text - offset;
  const __m512i zero = _mm512_setzero_si512();
  const std::uint64_t first = _mm512_cmpeq_epi8_mask(_mm512_load_si512(at(block)), zero) >> offset;
  if (first != 0) return static_cast<std::size_t>(__builtin_ctzll(first));
  // No zero byte from the text's start to a block's end: the text goes on into the next
  // block, so that block's page is the text's own.
  for (std::size_t k = 1; k < kWideTextBlocks; ++k) {
    const std::uint64_t zeros = _mm512_cmpeq_epi8_mask(_mm512_load_si512(at(block + k * kBlock)), zero);
    if (zeros != 0) return k * kBlock - offset + static_cast<std::size_t>(__builtin_ctzll(zeros));
  }
  return kWideTextLonger;
}

bool processorRunsWideText() {
  // The checks include the system's support: AVX-512 counts only where the system saves
  // the registers.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("vpclmulqdq");
}

}  // namespace

const bool kWideTextKernel = processorRunsWideText();

LINDQAR_WIDE_TEXT_TARGET std::size_t wideTextChecksum(const unsigned char* text, std::uint32_t& crc) {
  const auto address = reinterpret_cast<std::uintptr_t>(text);
  const std::size_t n = textLength(address);
  if (n >= kWideTextShortest && n <= kWideTextFolded) {
    crc = foldText(address, n);
  }
  return n;
}

#undef LINDQAR_WIDE_TEXT_TARGET

}  // namespace lindqar::internal

#endif  // LINDQAR_HAVE_WIDE_TEXT
