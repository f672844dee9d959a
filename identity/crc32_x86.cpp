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
#define LINDQAR_AVX512_TARGET __attribute__((target("avx512f,vpclmulqdq,avx2,pclmul,sse4.1")))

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

// The 64-byte register x moved on by the distance of the constants k in each lane, xor-ed
// with d: one three-way xor of the two products and the next piece.
LINDQAR_AVX512_TARGET inline __m512i FoldFull(__m512i x, __m512i k, __m512i d) {
  constexpr int kXorOfThree = 0x96;
  return _mm512_ternarylogic_epi64(
      _mm512_clmulepi64_epi128(x, k, 0x00), _mm512_clmulepi64_epi128(x, k, 0x11), d, kXorOfThree);
}

// Every lane of a 64-byte register moved D bits on, with the constants of FoldBy(D) in each.
LINDQAR_AVX512_TARGET inline __m512i FullPair(clmul::FoldPair k) {
  const auto high = static_cast<long long>(k.high);
  const auto low = static_cast<long long>(k.low);
  return _mm512_set_epi64(high, low, high, low, high, low, high, low);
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

template <std::size_t... J>
LINDQAR_AVX512_TARGET inline __m512i JoinFull(const __m512i (&lanes)[sizeof...(J) + 1],
                                              std::index_sequence<J...> /*lanes*/) {
  constexpr std::size_t kLast = sizeof...(J);
  __m512i x = lanes[kLast];
  ((x = FoldFull(lanes[J], FullPair(FoldBy(unsigned{512} * (kLast - J))), x)), ...);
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
  const clmul::ClearsUpperOnReturn clear;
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

// Four registers of 64 bytes, sixteen 16-byte lanes: as fast as eight registers here (two
// were slower), and eight registers in all with the constants and the pieces loaded, so
// that 32-bit x86 (zmm0 to zmm7) keeps them without a spill too.
constexpr std::size_t kFullLanes = 4;
constexpr std::size_t kFull = 64;

LINDQAR_AVX512_TARGET std::uint32_t Crc32Avx512(std::uint32_t crc, const unsigned char* data, std::size_t size) {
  const clmul::ClearsUpperOnReturn clear;
  if (size < 2 * kFullLanes * kFull) return Crc32Vclmul(crc, data, size);
  const unsigned char* p = data;
  const unsigned char* const end = data + size;
  __m512i lanes[kFullLanes];
  lanes[0] = _mm512_xor_si512(_mm512_loadu_si512(p), _mm512_zextsi128_si512(_mm_cvtsi32_si128(static_cast<int>(crc))));
#pragma GCC unroll 4
  for (std::size_t j = 1; j < kFullLanes; ++j) lanes[j] = _mm512_loadu_si512(p + j * kFull);
  p += kFullLanes * kFull;
  const __m512i k = FullPair(FoldBy(unsigned{512} * kFullLanes));
  for (; static_cast<std::size_t>(end - p) >= kFullLanes * kFull; p += kFullLanes * kFull) {
#pragma GCC unroll 4
    for (std::size_t j = 0; j < kFullLanes; ++j) lanes[j] = FoldFull(lanes[j], k, _mm512_loadu_si512(p + j * kFull));
  }
  // The rest of the run, 64 bytes at a time, then the four 16-byte lanes of the register
  // each moved on by its distance from the last one.
  __m512i x = JoinFull(lanes, std::make_index_sequence<kFullLanes - 1>());
  for (const __m512i one = FullPair(FoldBy(512)); end - p >= 64; p += kFull)
    x = FoldFull(x, one, _mm512_loadu_si512(p));
  const clmul::FoldPair by384 = FoldBy(384);
  const clmul::FoldPair by256 = FoldBy(256);
  const clmul::FoldPair by128 = FoldBy(128);
  const __m512i byLane = _mm512_set_epi64(0,
                                          0,
                                          static_cast<long long>(by128.high),
                                          static_cast<long long>(by128.low),
                                          static_cast<long long>(by256.high),
                                          static_cast<long long>(by256.low),
                                          static_cast<long long>(by384.high),
                                          static_cast<long long>(by384.low));
  // The last lane's constants are 0, so the fold leaves it out and it is xor-ed as it is
  // (GCC 12 warns of the undefined passthrough of the plain extracts and casts, hence the
  // zero-masked forms).
  const __m512i moved = FoldFull(x, byLane, _mm512_setzero_si512());
  const __m256i half =
      _mm256_xor_si256(_mm512_maskz_extracti64x4_epi64(0xF, moved, 0), _mm512_maskz_extracti64x4_epi64(0xF, moved, 1));
  const __m128i last = _mm512_maskz_extracti32x4_epi32(0xF, x, 3);
  return clmul::Finish(
      _mm_xor_si128(_mm_xor_si128(_mm256_castsi256_si128(half), _mm256_extracti128_si256(half, 1)), last), p, end);
}

// Reads outside the text are by design (see the header), so the sanitizers, which would
// report them, are told to leave these functions alone.
#define LINDQAR_CLMUL_TEXT_TARGET __attribute__((target("avx2,pclmul,sse4.1"), no_sanitize("address", "thread")))
#define LINDQAR_VCLMUL_TEXT_TARGET \
  __attribute__((target("avx2,vpclmulqdq,pclmul,sse4.1"), no_sanitize("address", "thread")))

namespace {

// Addresses around the text are kept as integers and become pointers only for the loads,
// so that no pointer is formed outside the text (hence the lint exception).
inline const __m256i* BlockAt(std::uintptr_t address) {
  return reinterpret_cast<const __m256i*>(address);  // NOLINT(performance-no-int-to-ptr)
}

// The zero bytes of the 64 bytes `low` and `high`, one bit each.
LINDQAR_CLMUL_TEXT_TARGET inline std::uint64_t ZerosOf(__m256i low, __m256i high) {
  const __m256i zero = _mm256_setzero_si256();
  const auto lowZeros = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, zero)));
  const auto highZeros = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, zero)));
  return std::uint64_t{highZeros} << 32 | lowZeros;
}

LINDQAR_CLMUL_TEXT_TARGET inline std::uint64_t ZerosOfBlock(std::uintptr_t block) {
  return ZerosOf(_mm256_load_si256(BlockAt(block)), _mm256_load_si256(BlockAt(block + 32)));
}

// Bytes of the system's smallest page: no page starts elsewhere than at a multiple.
constexpr std::uintptr_t kPage = 4096;

// ---- texts that end in their first 64 bytes -------------------------------------------
//
// Folded from the bytes the search has just read, with the constants of
// clmul::kTextFold (identity/crc32_clmul.h).

static_assert(kClmulTextBlock == clmul::kTextBlock);
using clmul::kTextFold;
using clmul::kTextLanes;

// 64 bytes with every bit set, then 64 zero bytes: the 64 bytes at kKeepFirst.bytes + 64 - n
// keep the first n bytes of a block and clear the others.
struct KeepTable {
  unsigned char bytes[2 * kClmulTextBlock];
};
constexpr KeepTable MakeKeepTable() {
  KeepTable table{};
  for (std::size_t i = 0; i < kClmulTextBlock; ++i) table.bytes[i] = 0xFF;
  return table;
}
alignas(64) constexpr KeepTable kKeepFirst = MakeKeepTable();

template <std::size_t I>
LINDQAR_CLMUL_TEXT_TARGET inline __m128i LaneOf(__m256i low, __m256i high) {
  const __m256i half = I < 2 ? low : high;
  return I % 2 == 0 ? _mm256_castsi256_si128(half) : _mm256_extracti128_si256(half, I % 2);
}

// The register of a text of n = 16K bytes, K = sizeof...(I) + 1, with the constants known
// here: no mask and no constant waits for the length, so a processor that has guessed it
// (a text of the same length as the last one) multiplies while the search still runs.
template <std::size_t... I>
LINDQAR_CLMUL_TEXT_TARGET inline std::uint32_t FoldWholeLanes(__m256i low, __m256i high,
                                                              std::index_sequence<I...> /*lanes*/) {
  constexpr std::size_t kLast = sizeof...(I);
  __m128i w = clmul::Word96(LaneOf<kLast>(low, high));
  ((w = _mm_xor_si128(w, clmul::Fold(LaneOf<I>(low, high), Pair(FoldBy(unsigned{128} * (kLast - I) + 64))))), ...);
  return clmul::ReduceWord96(w);
}

// The register of a text of n <= 64 bytes, every length by one sequence, its constants
// read from the tables.
LINDQAR_CLMUL_TEXT_TARGET inline std::uint32_t FoldText(__m256i low, __m256i high, std::size_t n) {
  const auto* const keep = reinterpret_cast<const __m256i*>(kKeepFirst.bytes + kClmulTextBlock - n);
  low = _mm256_and_si256(low, _mm256_loadu_si256(keep));
  high = _mm256_and_si256(high, _mm256_loadu_si256(keep + 1));
  const auto* const k = reinterpret_cast<const __m128i*>(kTextFold.lane[n]);
  const __m128i w0 = clmul::Fold(LaneOf<0>(low, high), _mm_load_si128(k));
  const __m128i w1 = clmul::Fold(LaneOf<1>(low, high), _mm_load_si128(k + 1));
  const __m128i w2 = clmul::Fold(LaneOf<2>(low, high), _mm_load_si128(k + 2));
  const __m128i w3 = clmul::Fold(LaneOf<3>(low, high), _mm_load_si128(k + 3));
  return clmul::ReduceWord96(_mm_xor_si128(_mm_xor_si128(w0, w1), _mm_xor_si128(w2, w3)));
}

LINDQAR_CLMUL_TEXT_TARGET inline std::uint32_t FoldFirstBlock(const unsigned char* text, __m256i low, __m256i high,
                                                              std::size_t n) {
  if (n < kLane) return CrcTail(0, text, n);
  switch (n) {
    case 16: return FoldWholeLanes(low, high, std::make_index_sequence<0>());
    case 32: return FoldWholeLanes(low, high, std::make_index_sequence<1>());
    case 48: return FoldWholeLanes(low, high, std::make_index_sequence<2>());
    default: return FoldText(low, high, n);
  }
}

// The same with 32-byte multiplications (VPCLMULQDQ), two lanes each: the constants of a
// text of N bytes, or of n bytes with the block's bytes from the n-th on cleared.
LINDQAR_VCLMUL_TEXT_TARGET inline std::uint32_t FoldWideText(__m256i low, __m256i high, const clmul::FoldPair* k) {
  const auto* const pairs = reinterpret_cast<const __m256i*>(k);
  const __m256i w =
      _mm256_xor_si256(FoldWide(low, _mm256_load_si256(pairs)), FoldWide(high, _mm256_load_si256(pairs + 1)));
  return clmul::ReduceWord96(_mm_xor_si128(_mm256_castsi256_si128(w), _mm256_extracti128_si256(w, 1)));
}

// Texts of 48 and 64 bytes, with the constants known here as in FoldWholeLanes: the first
// two lanes in one multiplication, the third one of 48 bytes as in FoldWholeLanes.
LINDQAR_VCLMUL_TEXT_TARGET inline std::uint32_t FoldWide48(__m256i low, __m256i high) {
  const __m256i w = FoldWide(low, _mm256_load_si256(reinterpret_cast<const __m256i*>(kTextFold.lane[48])));
  const __m128i w2 = clmul::Word96(LaneOf<2>(low, high));
  return clmul::ReduceWord96(
      _mm_xor_si128(_mm_xor_si128(_mm256_castsi256_si128(w), _mm256_extracti128_si256(w, 1)), w2));
}

LINDQAR_VCLMUL_TEXT_TARGET inline std::uint32_t FoldWide64(__m256i low, __m256i high) {
  return FoldWideText(low, high, kTextFold.lane[64]);
}

LINDQAR_VCLMUL_TEXT_TARGET inline std::uint32_t FoldFirstBlockWide(const unsigned char* text, __m256i low, __m256i high,
                                                                   std::size_t n) {
  if (n < kLane) return CrcTail(0, text, n);
  switch (n) {
    case 16: return FoldWholeLanes(low, high, std::make_index_sequence<0>());
    case 32: return FoldWholeLanes(low, high, std::make_index_sequence<1>());
    case 48: return FoldWide48(low, high);
    default: {
      const auto* const keep = reinterpret_cast<const __m256i*>(kKeepFirst.bytes + kClmulTextBlock - n);
      return FoldWideText(_mm256_and_si256(low, _mm256_loadu_si256(keep)),
                          _mm256_and_si256(high, _mm256_loadu_si256(keep + 1)),
                          kTextFold.lane[n]);
    }
  }
}

// ---- longer texts, and texts near a page's end ----------------------------------------

// The text's length when its end lies in the kClmulTextBlocks * kClmulTextBlock bytes
// from `text` on, looked for in 64-byte steps from `text` itself, the first `from` steps
// known to hold no zero byte; these all lie on the text's own first page (the caller
// makes sure), so no step reads a page the text has no byte on: each step starts at a
// byte of the text.
LINDQAR_CLMUL_TEXT_TARGET inline std::size_t LengthWithinPage(std::uintptr_t text, std::size_t from) {
  for (std::size_t k = from; k < kClmulTextBlocks; ++k) {
    const std::uintptr_t at = text + k * kClmulTextBlock;
    const std::uint64_t zeros = ZerosOf(_mm256_loadu_si256(BlockAt(at)), _mm256_loadu_si256(BlockAt(at + 32)));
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

// ClmulTextChecksum for the texts its first steps leave, whose first `from` 64-byte steps
// hold no zero byte: those within 128 bytes of a page's end (from 0) and those that go on
// past their first 128 bytes (from 2). Out of line, so that the first steps need no stack
// frame.
[[gnu::noinline]] LINDQAR_CLMUL_TEXT_TARGET std::uint32_t LongerText(const unsigned char* text, std::size_t from,
                                                                     TextRest rest) {
  const auto address = reinterpret_cast<std::uintptr_t>(text);
  constexpr std::uintptr_t kSearched = kClmulTextBlocks * kClmulTextBlock;
  const std::size_t n =
      (address & (kPage - 1)) <= kPage - kSearched ? LengthWithinPage(address, from) : LengthInBlocks(address);
  // Either search finds no zero byte in at least the rest of the aligned blocks it covers.
  if (n == SIZE_MAX) return rest(text, kSearched - (address & (kClmulTextBlock - 1)));
  if (n < kLane) return CrcTail(0, text, n);
  if (n < clmul::kShortLanes * kLane) return clmul::ShortRun(0, text, n);
  return Crc32Update(0, text, n);
}

// What the first steps of both kernels leave to the second: a text that goes on past its
// first 64 bytes, whose first 128 bytes lie on its page. Out of line, as LongerText.
[[gnu::noinline]] LINDQAR_CLMUL_TEXT_TARGET std::uint32_t SecondBlock(const unsigned char* text, TextRest rest) {
  const std::uintptr_t next = reinterpret_cast<std::uintptr_t>(text) + kClmulTextBlock;
  const std::uint64_t zeros = ZerosOf(_mm256_loadu_si256(BlockAt(next)), _mm256_loadu_si256(BlockAt(next + 32)));
  if (zeros == 0) return LongerText(text, 2, rest);
  return clmul::ShortRun(0, text, kClmulTextBlock + static_cast<std::size_t>(__builtin_ctzll(zeros)));
}

}  // namespace

// First steps, where the 128 bytes from the text on lie on its page: the end is looked
// for in the first 64 of them, where a text found to end is folded from the bytes read;
// a text of 64 bytes fills them, and its end is the one byte after them. The two kernels
// differ in the folds only; each is written out, as the instructions a function may use
// belong to the function (its target attribute), not to a template's argument.
LINDQAR_CLMUL_TEXT_TARGET std::uint32_t ClmulTextChecksum(const unsigned char* text, TextRest rest) {
  const auto address = reinterpret_cast<std::uintptr_t>(text);
  if ((address & (kPage - 1)) > kPage - 2 * kClmulTextBlock) return LongerText(text, 0, rest);
  const __m256i low = _mm256_loadu_si256(BlockAt(address));
  const __m256i high = _mm256_loadu_si256(BlockAt(address + 32));
  if (const std::uint64_t zeros = ZerosOf(low, high); __builtin_expect(zeros != 0, 1))
    return FoldFirstBlock(text, low, high, static_cast<std::size_t>(__builtin_ctzll(zeros)));
  if (text[kClmulTextBlock] == 0) return FoldWholeLanes(low, high, std::make_index_sequence<kTextLanes - 1>());
  return SecondBlock(text, rest);
}

LINDQAR_VCLMUL_TEXT_TARGET std::uint32_t VclmulTextChecksum(const unsigned char* text, TextRest rest) {
  const auto address = reinterpret_cast<std::uintptr_t>(text);
  if ((address & (kPage - 1)) > kPage - 2 * kClmulTextBlock) return LongerText(text, 0, rest);
  const __m256i low = _mm256_loadu_si256(BlockAt(address));
  const __m256i high = _mm256_loadu_si256(BlockAt(address + 32));
  if (const std::uint64_t zeros = ZerosOf(low, high); __builtin_expect(zeros != 0, 1))
    return FoldFirstBlockWide(text, low, high, static_cast<std::size_t>(__builtin_ctzll(zeros)));
  if (text[kClmulTextBlock] == 0) return FoldWide64(low, high);
  return SecondBlock(text, rest);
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
  // As for AVX2, the AVX-512 check includes the system's.
  return ProcessorRunsVclmul() && __builtin_cpu_supports("avx512f");
}

void ClearUpperHalves() {
  // The AVX check includes the system's, as the AVX2 one does.
  static const bool avx = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
  }();
  if (avx) clmul::ZeroUpperHalves();
}

}  // namespace lindqar::internal

#undef LINDQAR_VCLMUL_TARGET
#undef LINDQAR_AVX512_TARGET
#undef LINDQAR_CLMUL_TEXT_TARGET
#undef LINDQAR_VCLMUL_TEXT_TARGET

#endif  // LINDQAR_HAVE_CLMUL
