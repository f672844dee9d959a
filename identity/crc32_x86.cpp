// SPDX-License-Identifier: MIT
// The folding CRC-32 kernels of x86 processors (identity/crc32_x86.h): carry-less
// multiplication on 16-byte lanes (PCLMULQDQ, SSE4.1) and on 32-byte registers (VPCLMULQDQ,
// AVX2). The method is that of Intel's "Fast CRC Computation for Generic Polynomials Using
// PCLMULQDQ Instruction" (V. Gopal et al., 2009); identity/crc32_clmul.h gives the
// representation, the constants and the reduction.
//
// A run is dealt out to several lanes of its own, each taking every k-th 16-byte piece (k
// lanes): each step moves every lane k pieces on and xors in its next piece, so the lanes'
// chains are independent and the multiplier works on all of them at once. At the end each
// lane is moved on by its distance from the last one and the lanes are xor-ed into one,
// which then takes the rest of the run piece by piece.
//
// Lanes: a multiplication takes some 4 to 7 cycles and a processor starts one or two per
// cycle, so eight lanes keep it busy; 32-bit x86 has eight vector registers only, so it
// keeps four lanes, which leave room for the constants and the pieces loaded.
//
// Stack: each function keeps its lanes in registers (the counts above leave room), and
// where the compiler spills a register it does so with unaligned moves on Windows, whose
// stack is 16-byte aligned only (cmake/check_wide_spills.cmake checks the DLL for aligned
// 32- and 64-byte moves on the stack).
#include "identity/crc32_x86.h"

#if defined(LINDQAR_HAVE_CLMUL)

#include "identity/crc32_clmul.h"

#define LINDQAR_VCLMUL_TARGET __attribute__((target("avx2,vpclmulqdq,pclmul,sse4.1")))

namespace lindqar::internal {

namespace {

using clmul::FoldBy;
using clmul::Load;
using clmul::Pair;

constexpr std::size_t kLanes = sizeof(void*) == 8 ? 8 : 4;
constexpr std::size_t kLane = 16;
constexpr std::size_t kWide = 32;

LINDQAR_VCLMUL_TARGET inline __m256i LoadWide(const unsigned char* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Both halves of a register moved D bits on, with the constants of FoldBy(D) in each.
LINDQAR_VCLMUL_TARGET inline __m256i WidePair(clmul::FoldPair k) {
  return _mm256_set_epi64x(static_cast<long long>(k.high),
                           static_cast<long long>(k.low),
                           static_cast<long long>(k.high),
                           static_cast<long long>(k.low));
}

LINDQAR_VCLMUL_TARGET inline __m256i FoldWide(__m256i x, __m256i k) {
  return _mm256_xor_si256(_mm256_clmulepi64_epi128(x, k, 0x00), _mm256_clmulepi64_epi128(x, k, 0x11));
}

// Moves lane j of `lanes` on by its distance from the last lane, xor-ing them into one.
template <std::size_t... J>
LINDQAR_CLMUL_TARGET inline __m128i JoinLanes(const __m128i (&lanes)[sizeof...(J) + 1],
                                              std::index_sequence<J...> /*lanes*/) {
  constexpr std::size_t kLast = sizeof...(J);
  __m128i x = lanes[kLast];
  ((x = _mm_xor_si128(x, clmul::Fold(lanes[J], Pair(FoldBy(unsigned{128} * (kLast - J)))))), ...);
  return x;
}

template <std::size_t... J>
LINDQAR_VCLMUL_TARGET inline __m256i JoinWide(const __m256i (&lanes)[sizeof...(J) + 1],
                                              std::index_sequence<J...> /*lanes*/) {
  constexpr std::size_t kLast = sizeof...(J);
  __m256i x = lanes[kLast];
  ((x = _mm256_xor_si256(x, FoldWide(lanes[J], WidePair(FoldBy(unsigned{256} * (kLast - J)))))), ...);
  return x;
}

}  // namespace

LINDQAR_CLMUL_TARGET std::uint32_t Crc32Clmul(std::uint32_t crc, const unsigned char* data, std::size_t size) {
  if (size < kLane) return CrcTail(crc, data, size);
  if (size < clmul::kShortLanes * kLane) return clmul::ShortRun(crc, data, size);
  const unsigned char* p = data;
  const unsigned char* const end = data + size;
  __m128i x = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
  p += kLane;
  if (size >= kLanes * kLane) {
    __m128i lanes[kLanes];
    lanes[0] = x;
#pragma GCC unroll 8
    for (std::size_t j = 1; j < kLanes; ++j) lanes[j] = Load(p + (j - 1) * kLane);
    p += (kLanes - 1) * kLane;
    const __m128i k = Pair(FoldBy(unsigned{128} * kLanes));
    for (; static_cast<std::size_t>(end - p) >= kLanes * kLane; p += kLanes * kLane) {
#pragma GCC unroll 8
      for (std::size_t j = 0; j < kLanes; ++j) lanes[j] = _mm_xor_si128(clmul::Fold(lanes[j], k), Load(p + j * kLane));
    }
    x = JoinLanes(lanes, std::make_index_sequence<kLanes - 1>());
  }
  return clmul::Finish(x, p, end);
}

LINDQAR_VCLMUL_TARGET std::uint32_t Crc32Vclmul(std::uint32_t crc, const unsigned char* data, std::size_t size) {
  if (size < 2 * kLanes * kWide) return Crc32Clmul(crc, data, size);
  const unsigned char* p = data;
  const unsigned char* const end = data + size;
  __m256i lanes[kLanes];
  lanes[0] = _mm256_xor_si256(LoadWide(p), _mm256_zextsi128_si256(_mm_cvtsi32_si128(static_cast<int>(crc))));
#pragma GCC unroll 8
  for (std::size_t j = 1; j < kLanes; ++j) lanes[j] = LoadWide(p + j * kWide);
  p += kLanes * kWide;
  const __m256i k = WidePair(FoldBy(unsigned{256} * kLanes));
  for (; static_cast<std::size_t>(end - p) >= kLanes * kWide; p += kLanes * kWide) {
#pragma GCC unroll 8
    for (std::size_t j = 0; j < kLanes; ++j)
      lanes[j] = _mm256_xor_si256(FoldWide(lanes[j], k), LoadWide(p + j * kWide));
  }
  const __m256i wide = JoinWide(lanes, std::make_index_sequence<kLanes - 1>());
  const __m128i x =
      _mm_xor_si128(clmul::Fold(_mm256_castsi256_si128(wide), Pair(FoldBy(128))), _mm256_extracti128_si256(wide, 1));
  return clmul::Finish(x, p, end);
}

// Reads outside the text are by design (see the header), so the sanitizers, which would
// report them, are told to leave this function alone.
#define LINDQAR_CLMUL_TEXT_TARGET __attribute__((target("avx2,pclmul,sse4.1"), no_sanitize("address", "thread")))

namespace {

// Addresses around the text are kept as integers and become pointers only for the loads,
// so that no pointer is formed outside the text (hence the lint exception).
inline const __m256i* BlockAt(std::uintptr_t address) {
  return reinterpret_cast<const __m256i*>(address);  // NOLINT(performance-no-int-to-ptr)
}

// The zero bytes of the 64-byte block at `block`, one bit each.
LINDQAR_CLMUL_TEXT_TARGET inline std::uint64_t ZerosOfBlock(std::uintptr_t block) {
  const __m256i zero = _mm256_setzero_si256();
  const auto low =
      static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_load_si256(BlockAt(block)), zero)));
  const auto high =
      static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_load_si256(BlockAt(block + 32)), zero)));
  return std::uint64_t{high} << 32 | low;
}

// Bytes of the system's smallest page: no page starts elsewhere than at a multiple.
constexpr std::uintptr_t kPage = 4096;

// The text's length when its end lies in the kClmulTextBlocks * kClmulTextBlock bytes
// from `text` on, looked for in 64-byte steps from `text` itself; these all lie on the
// text's own first page (the caller makes sure), so no step reads a page the text has no
// byte on: each step starts at a byte of the text.
LINDQAR_CLMUL_TEXT_TARGET inline std::size_t LengthWithinPage(std::uintptr_t text) {
  for (std::size_t k = 0; k < kClmulTextBlocks; ++k) {
    const std::uintptr_t at = text + k * kClmulTextBlock;
    const __m256i zero = _mm256_setzero_si256();
    const auto low =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_loadu_si256(BlockAt(at)), zero)));
    const auto high =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_loadu_si256(BlockAt(at + 32)), zero)));
    const std::uint64_t zeros = std::uint64_t{high} << 32 | low;
    if (zeros != 0) return k * kClmulTextBlock + static_cast<std::size_t>(__builtin_ctzll(zeros));
  }
  return SIZE_MAX;
}

// The same from the aligned 64-byte blocks around the text, which never cross a page:
// what they hold beside the text lies on the pages of its own first and last bytes.
LINDQAR_CLMUL_TEXT_TARGET inline std::size_t LengthInBlocks(std::uintptr_t text) {
  const std::uintptr_t offset = text & (kClmulTextBlock - 1);
  const std::uintptr_t block = text - offset;
  if (const std::uint64_t first = ZerosOfBlock(block) >> offset; first != 0)
    return static_cast<std::size_t>(__builtin_ctzll(first));
  // No zero byte from the text's start to a block's end: the text goes on into the next
  // block, so that block's page is the text's own.
  for (std::size_t k = 1; k < kClmulTextBlocks; ++k) {
    const std::uint64_t zeros = ZerosOfBlock(block + k * kClmulTextBlock);
    if (zeros != 0) return k * kClmulTextBlock - offset + static_cast<std::size_t>(__builtin_ctzll(zeros));
  }
  return SIZE_MAX;
}

}  // namespace

LINDQAR_CLMUL_TEXT_TARGET FoundText ClmulTextChecksum(const unsigned char* text) {
  const auto address = reinterpret_cast<std::uintptr_t>(text);
  constexpr std::uintptr_t kSearched = kClmulTextBlocks * kClmulTextBlock;
  const std::size_t n =
      (address & (kPage - 1)) <= kPage - kSearched ? LengthWithinPage(address) : LengthInBlocks(address);
  if (n == SIZE_MAX) return {0, false};
  if (n < kLane) return {CrcTail(0, text, n), true};
  if (n < clmul::kShortLanes * kLane) return {clmul::ShortRun(0, text, n), true};
  return {Crc32Update(0, text, n), true};
}

bool CheckClmulText() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
}

bool ProcessorRunsClmul() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
}

bool ProcessorRunsVclmul() {
  // The AVX2 check includes the system's: it counts only where the system saves the
  // 32-byte registers.
  return ProcessorRunsClmul() && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("vpclmulqdq");
}

bool ProcessorRunsAvx512() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("vpclmulqdq");
}

}  // namespace lindqar::internal

#undef LINDQAR_VCLMUL_TARGET
#undef LINDQAR_CLMUL_TEXT_TARGET

#endif  // LINDQAR_HAVE_CLMUL
