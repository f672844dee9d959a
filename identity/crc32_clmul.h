// SPDX-License-Identifier: MIT
// What the x86 carry-less-multiplication kernels share (identity/crc32_x86.cpp, the
// folding kernels; identity/crc32_wide_text.cpp, the short-text kernel): the fold of a
// 16-byte lane, the fold of a last part shorter than a lane, the reduction of a lane to
// the 32-bit register, and the constants of the short-text kernels' folds. Included by those two files only, the only
// ones that may include <immintrin.h>.
//
// Representation and folding: identity/crc32_fold.h.
//
// Reduction to 32 bits of a lane S, all congruences mod P:
//  1. S x^64 == H_S * FoldConstant(128) + G_S x^64: a 96-bit W in the lane's first 12
//     bytes, with W == S x^32, the register wanted;
//  2. W = A x^64 + B (A its first four bytes): A * FoldConstant(96) + B x^64 leaves a
//     64-bit V == W in the low quadword;
//  3. V mod P by Barrett's method: q = floor(floor(V / x^32) * mu / x^32) with
//     mu = floor(x^64 / P), and V + q P, whose low 32 bits are the register.
#ifndef LINDQAR_IDENTITY_CRC32_CLMUL_H
#define LINDQAR_IDENTITY_CRC32_CLMUL_H

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <utility>

#include "identity/crc32_fold.h"
#include "identity/crc32_portable.h"

// The instructions every function here needs: PCLMULQDQ, and SSE4.1 for the blend and the
// extract (SSSE3's byte shuffle comes with it).
#define LINDQAR_CLMUL_TARGET __attribute__((target("pclmul,sse4.1")))

namespace lindqar::internal::clmul {

// The upper halves of the 32- and 64-byte registers set to zero (AVX).
__attribute__((target("avx"))) inline void ZeroUpperHalves() { _mm256_zeroupper(); }

// Declared first in a bulk kernel that uses 32- or 64-byte registers: on every way out,
// their upper halves are set to zero, so that code of 16-byte registers after the kernel
// does not wait on them. Optimising compilers do this by themselves; without optimisation
// GCC does not. (The short-text kernels go without: there it cost 0.7 to 1.8 ns a text in
// the optimised build, which clears them already.)
class ClearsUpperOnReturn {
 public:
  ClearsUpperOnReturn() = default;
  ClearsUpperOnReturn(const ClearsUpperOnReturn&) = delete;
  ClearsUpperOnReturn& operator=(const ClearsUpperOnReturn&) = delete;
  ClearsUpperOnReturn(ClearsUpperOnReturn&&) = delete;
  ClearsUpperOnReturn& operator=(ClearsUpperOnReturn&&) = delete;
  __attribute__((target("avx"))) ~ClearsUpperOnReturn() { ZeroUpperHalves(); }
};

// The 33-bit reflected forms of P and of mu = floor(x^64 / P), for the Barrett step.
constexpr std::uint64_t kPolyNormal = 0x104C11DB7ull;  // x^32 + x^26 + ... + x + 1
constexpr std::uint64_t Reflect33(std::uint64_t v) {
  std::uint64_t r = 0;
  for (int i = 0; i < 33; ++i) r |= ((v >> i) & 1u) << (32 - i);
  return r;
}
constexpr std::uint64_t QuotientOfX64() {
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
constexpr std::uint64_t kPolyFolded = Reflect33(kPolyNormal);
constexpr std::uint64_t kMuFolded = Reflect33(QuotientOfX64());
static_assert(QuotientOfX64() >> 32 == 1, "mu has degree 32");

// Byte shuffles for the last part of a run: the 16 bytes at kShiftTable + 16 - s move a
// lane's bytes s places on (zeros where none comes), those at kShiftTable + 16 + s move
// them s places back; a set top bit gives a zero byte.
alignas(16) inline constexpr std::uint8_t kShiftTable[48] = {
    0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
    0,    1,    2,    3,    4,    5,    6,    7,    8,    9,    10,   11,   12,   13,   14,   15,
    0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};

LINDQAR_CLMUL_TARGET inline __m128i Pair(FoldPair k) {
  return _mm_set_epi64x(static_cast<long long>(k.high), static_cast<long long>(k.low));
}

LINDQAR_CLMUL_TARGET inline __m128i Load(const unsigned char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The lane x moved on by the distance of the constants k.
LINDQAR_CLMUL_TARGET inline __m128i Fold(__m128i x, __m128i k) {
  return _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11));
}

// The lane of x followed by the last `rest` bytes (1 to 15) of a run that ends at `end`
// and holds at least 16 bytes: the 16 + rest bytes are cut into the first `rest` bytes of
// x, with zeros before them, and the last 16 bytes, which the load takes at once (the
// first ones of them are x's own and are replaced by x's bytes, which may already hold
// the start register).
LINDQAR_CLMUL_TARGET inline __m128i FoldLast(__m128i x, const unsigned char* end, std::size_t rest) {
  const __m128i on = Load(kShiftTable + rest);         // s = 16 - rest places on
  const __m128i back = Load(kShiftTable + 16 + rest);  // rest places back
  const __m128i first = _mm_shuffle_epi8(x, on);
  const __m128i last = _mm_blendv_epi8(Load(end - 16), _mm_shuffle_epi8(x, back), on);
  return _mm_xor_si128(Fold(first, Pair(FoldBy(128))), last);
}

// Steps 2 and 3 of the reduction: the raw register of the message whose W (step 1) is the
// 96-bit w. A caller that folds its lanes straight to such a W (each moved 64 bits further)
// saves the multiplication of step 1.
LINDQAR_CLMUL_TARGET inline std::uint32_t ReduceWord96(__m128i w) {
  const __m128i step = _mm_set_epi64x(0, static_cast<long long>(FoldConstant(96)));
  const __m128i low32 = _mm_set_epi32(0, -1, 0, -1);
  const __m128i v = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(w, low32), step, 0x00), _mm_srli_si128(w, 4));
  const __m128i barrett = _mm_set_epi64x(static_cast<long long>(kMuFolded), static_cast<long long>(kPolyFolded));
  const __m128i q = _mm_clmulepi64_si128(_mm_and_si128(v, low32), barrett, 0x10);
  const __m128i qp = _mm_clmulepi64_si128(_mm_and_si128(q, low32), barrett, 0x00);
  return static_cast<std::uint32_t>(_mm_extract_epi32(_mm_xor_si128(v, qp), 1));
}

// Step 1 of the reduction: the W of the lane s.
LINDQAR_CLMUL_TARGET inline __m128i Word96(__m128i s) {
  const __m128i step = _mm_set_epi64x(0, static_cast<long long>(FoldConstant(128)));
  return _mm_xor_si128(_mm_clmulepi64_si128(s, step, 0x00), _mm_srli_si128(s, 8));
}

// The raw register of the message whose lane is s (see above).
LINDQAR_CLMUL_TARGET inline std::uint32_t Reduce(__m128i s) { return ReduceWord96(Word96(s)); }

// Runs shorter than this many lanes take ShortRun.
inline constexpr std::size_t kShortLanes = 8;

// The register after the lane x, which holds the bytes before p, and the bytes from p to
// end (a run of at least 16 bytes in all): lane by lane, then the last part.
LINDQAR_CLMUL_TARGET inline std::uint32_t Finish(__m128i x, const unsigned char* p, const unsigned char* end) {
  const __m128i k = Pair(FoldBy(128));
  for (; end - p >= 16; p += 16) x = _mm_xor_si128(Fold(x, k), Load(p));
  if (p != end) x = FoldLast(x, end, static_cast<std::size_t>(end - p));
  return Reduce(x);
}

// The lanes at p but the last one, the first being x (which may hold the start
// register), each moved on by its distance from the last one and xor-ed: side by side, with the constants of
// each distance at an address of their own, so that nothing waits for the run's length.
template <std::size_t... J>
LINDQAR_CLMUL_TARGET inline __m128i JoinShort(__m128i x, const unsigned char* p, std::index_sequence<J...> /*lanes*/) {
  constexpr unsigned kMiddle = sizeof...(J);  // lanes 1 to kMiddle; the last one is the caller's
  x = Fold(x, Pair(FoldBy(128 * (kMiddle + 1))));
  ((x = _mm_xor_si128(x, Fold(Load(p + 16 * (J + 1)), Pair(FoldBy(128 * (kMiddle - unsigned{J})))))), ...);
  return x;
}

// The register after a run of 16 to 16 * kShortLanes - 1 bytes, from `crc`: its whole
// lanes are each moved on by their distance from the last one at once, side by side, and
// xor-ed; then comes the last part.
LINDQAR_CLMUL_TARGET inline std::uint32_t ShortRun(std::uint32_t crc, const unsigned char* p, std::size_t n) {
  __m128i x = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
  // The lanes after the first one; the last lane is xor-ed as it is.
  switch (n / 16) {
    case 2: x = _mm_xor_si128(JoinShort(x, p, std::make_index_sequence<0>()), Load(p + 16)); break;
    case 3: x = _mm_xor_si128(JoinShort(x, p, std::make_index_sequence<1>()), Load(p + 32)); break;
    case 4: x = _mm_xor_si128(JoinShort(x, p, std::make_index_sequence<2>()), Load(p + 48)); break;
    case 5: x = _mm_xor_si128(JoinShort(x, p, std::make_index_sequence<3>()), Load(p + 64)); break;
    case 6: x = _mm_xor_si128(JoinShort(x, p, std::make_index_sequence<4>()), Load(p + 80)); break;
    case 7: x = _mm_xor_si128(JoinShort(x, p, std::make_index_sequence<5>()), Load(p + 96)); break;
    default: break;
  }
  if (n % 16 != 0) x = FoldLast(x, p + n, n % 16);
  return Reduce(x);
}

// The fold of a text of n <= 64 bytes that the short-text kernels have read in one 64-byte
// block, from its first byte on, in four lanes. Lane i holds bytes 16i to 16i + 15; where it holds bytes of the text
// (16i < n), with the bytes from the n-th on cleared, it stands for the text's bits times x^(8n - 128(i + 1)), its
// distance from the text's end, and a lane moved on by that distance and 64 bits more gives the 96-bit W of the
// reduction's first step (above) straight away: the lanes are moved side by side, each by its own constants, and the
// reduction goes on from their xor. The lane the text ends in may move back (a negative distance: a power of the
// inverse of x); lanes past the end have the constants 0.

// FoldConstant(t) for every t the lanes need, moves back (t < 32) included.
constexpr std::uint64_t TextFoldConstant(int t) {
  return t >= 32 ? FoldConstant(static_cast<unsigned>(t))
                 : std::uint64_t{InversePowerModP(static_cast<unsigned>(32 - t))} << 1;
}

inline constexpr std::size_t kTextBlock = 64;
inline constexpr std::size_t kTextLanes = kTextBlock / 16;

// The constants of lane i for a text of n bytes: entry [n][i].
struct TextFoldTable {
  FoldPair lane[kTextBlock + 1][kTextLanes];
};
constexpr TextFoldTable MakeTextFoldTable() {
  TextFoldTable table{};
  for (std::size_t n = 0; n <= kTextBlock; ++n) {
    for (std::size_t i = 0; i < kTextLanes && 16 * i < n; ++i) {
      const int distance = static_cast<int>(8 * n) - static_cast<int>(128 * (i + 1)) + 64;
      table.lane[n][i] = {TextFoldConstant(distance + 64), TextFoldConstant(distance)};
    }
  }
  return table;
}
alignas(64) inline constexpr TextFoldTable kTextFold = MakeTextFoldTable();

}  // namespace lindqar::internal::clmul

#endif  // LINDQAR_IDENTITY_CRC32_CLMUL_H
