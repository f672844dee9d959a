// SPDX-License-Identifier: MIT
// The portable CRC-32 kernel: braids for long runs, slicing-by-16 for the rest, over
// compile-time tables.
//
// The CRC is the reflected CRC-32 of zlib, gzip, PNG and Ethernet (polynomial 0xEDB88320),
// kept as a raw register: this kernel loads no initial value and applies no final
// inversion, so for any register v and bytes d
//
//   Crc32Portable(v, d) == ~crc32(~v, d)   (zlib)   == ~crc32_gzip_refl(~v, d)   (ISA-L)
//
// Slicing-by-N (M. Kounavis and F. Berry, Intel, 2005): table k holds the CRC of one byte
// followed by k zero bytes, so a block of N bytes is folded into the register with N
// independent look-ups instead of N dependent ones. Only the xor of the register into the
// block's first four bytes chains one block to the next, and that chain (a look-up and a
// row of xors per block) bounds it: N = 16 ran at 3.9 GB/s here.
//
// Braids (M. Adler, zlib 1.2.12): the run is dealt out word by word to kCrcBraids
// registers of their own, as if each register saw only every kCrcBraids-th word with zeros
// in between; each step folds a word followed by (kCrcBraids - 1) zero words, so the
// registers' chains are independent and the processor runs them side by side. At the end
// the registers are folded into one as words of data. The CRC is linear, so the registers'
// sum is the register of the whole run. Of each 8-byte word only the first four bytes meet
// the register; the other four index their tables straight from memory, which moves half
// the work from the arithmetic units to the load units: 8.2 GB/s here against 7.0 for
// zlib 1.2.13's braids and 7.1 with all eight bytes taken from the register.
//
// Words are assembled from bytes, which compilers turn into plain loads on little-endian
// machines and which gives the same result on big-endian ones; no alignment is needed.
//
// Header-only and internal: the library's bulk kernel (identity/crc32_kernel.h) uses it
// where the processor has no instructions for a faster one and for the shortest runs, and
// the tests and benchmarks include it to run the portable kernel directly.
#ifndef LINDQAR_IDENTITY_CRC32_PORTABLE_H
#define LINDQAR_IDENTITY_CRC32_PORTABLE_H

#include <cstddef>
#include <cstdint>
#include <utility>

namespace lindqar::internal {

// The reflected CRC-32 polynomial x^32 + x^26 + ... + x + 1, bit 0 holding x^31.
inline constexpr std::uint32_t kPolyReflected = 0xEDB88320u;
// Bytes folded per step of the slicing loop (and the number of slicing tables).
inline constexpr std::size_t kCrcSlices = 16;
// Registers of the braided loop, each taking every kCrcBraids-th 8-byte word.
inline constexpr std::size_t kCrcBraids = 5;
inline constexpr std::size_t kCrcWord = 8;

struct CrcSliceTables {
  std::uint32_t t[kCrcSlices][256];
};

// Table 0 is the standard CRC-32 table (eight shifts of i, xor-ing the polynomial whenever
// a one bit falls out); table k extends table k-1 by one zero byte.
constexpr CrcSliceTables MakeCrcSliceTables() {
  CrcSliceTables s{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1u) != 0 ? (c >> 1) ^ kPolyReflected : c >> 1;
    s.t[0][i] = c;
  }
  for (std::size_t k = 1; k < kCrcSlices; ++k) {
    for (std::size_t i = 0; i < 256; ++i) {
      const std::uint32_t prev = s.t[k - 1][i];
      s.t[k][i] = (prev >> 8) ^ s.t[0][prev & 0xFFu];
    }
  }
  return s;
}

// Built by the compiler: nothing is filled at run time, so threads share it freely.
inline constexpr CrcSliceTables kCrcSliceTables = MakeCrcSliceTables();

// The braid step's tables: table k is the CRC of one byte followed by
// (kCrcBraids - 1) * kCrcWord + k zero bytes (slicing tables continued).
struct CrcBraidTables {
  std::uint32_t t[kCrcWord][256];
};

constexpr CrcBraidTables MakeCrcBraidTables() {
  CrcBraidTables s{};
  const auto& t0 = kCrcSliceTables.t[0];
  for (std::size_t i = 0; i < 256; ++i) {
    std::uint32_t c = t0[i];
    for (std::size_t k = 0; k < (kCrcBraids - 1) * kCrcWord + kCrcWord; ++k) {
      if (k >= (kCrcBraids - 1) * kCrcWord) s.t[k - (kCrcBraids - 1) * kCrcWord][i] = c;
      c = (c >> 8) ^ t0[c & 0xFFu];
    }
  }
  return s;
}

inline constexpr CrcBraidTables kCrcBraidTables = MakeCrcBraidTables();

// The little-endian 32-bit word at p.
inline std::uint32_t CrcLoad32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Folds 4, 8 or 16 bytes at p into the register (one slicing step each).
inline std::uint32_t CrcFold4(std::uint32_t crc, const unsigned char* p) {
  const auto& t = kCrcSliceTables.t;
  const std::uint32_t a = crc ^ CrcLoad32(p);
  return t[3][a & 0xFFu] ^ t[2][(a >> 8) & 0xFFu] ^ t[1][(a >> 16) & 0xFFu] ^ t[0][a >> 24];
}

inline std::uint32_t CrcFold8(std::uint32_t crc, const unsigned char* p) {
  const auto& t = kCrcSliceTables.t;
  const std::uint32_t a = crc ^ CrcLoad32(p);
  const std::uint32_t b = CrcLoad32(p + 4);
  return t[7][a & 0xFFu] ^ t[6][(a >> 8) & 0xFFu] ^ t[5][(a >> 16) & 0xFFu] ^ t[4][a >> 24] ^ t[3][b & 0xFFu] ^
         t[2][(b >> 8) & 0xFFu] ^ t[1][(b >> 16) & 0xFFu] ^ t[0][b >> 24];
}

inline std::uint32_t CrcFold16(std::uint32_t crc, const unsigned char* p) {
  const auto& t = kCrcSliceTables.t;
  const std::uint32_t a = crc ^ CrcLoad32(p);
  const std::uint32_t b = CrcLoad32(p + 4);
  const std::uint32_t c = CrcLoad32(p + 8);
  const std::uint32_t d = CrcLoad32(p + 12);
  return t[15][a & 0xFFu] ^ t[14][(a >> 8) & 0xFFu] ^ t[13][(a >> 16) & 0xFFu] ^ t[12][a >> 24] ^ t[11][b & 0xFFu] ^
         t[10][(b >> 8) & 0xFFu] ^ t[9][(b >> 16) & 0xFFu] ^ t[8][b >> 24] ^ t[7][c & 0xFFu] ^ t[6][(c >> 8) & 0xFFu] ^
         t[5][(c >> 16) & 0xFFu] ^ t[4][c >> 24] ^ t[3][d & 0xFFu] ^ t[2][(d >> 8) & 0xFFu] ^ t[1][(d >> 16) & 0xFFu] ^
         t[0][d >> 24];
}

// The byte step of the standard table, for fewer than four bytes.
inline std::uint32_t CrcBytes(std::uint32_t crc, const unsigned char* p, std::size_t n) {
  const auto& t0 = kCrcSliceTables.t[0];
  while (n-- > 0) crc = (crc >> 8) ^ t0[(crc ^ *p++) & 0xFFu];
  return crc;
}

// The register after fewer than 16 bytes.
inline std::uint32_t CrcTail(std::uint32_t crc, const unsigned char* p, std::size_t n) {
  if (n >= 8) {
    crc = CrcFold8(crc, p);
    p += 8;
    n -= 8;
  }
  if (n >= 4) {
    crc = CrcFold4(crc, p);
    p += 4;
    n -= 4;
  }
  return CrcBytes(crc, p, n);
}

// One braid step: the register of the word at w followed by (kCrcBraids - 1) zero words,
// from `crc`.
inline std::uint32_t CrcBraidStep(std::uint32_t crc, const unsigned char* w) {
  const auto& t = kCrcBraidTables.t;
  std::uint32_t a = crc ^ CrcLoad32(w);
  std::uint32_t r = t[7][a & 0xFFu] ^ t[6][(a >> 8) & 0xFFu];
  a >>= 16;
  r ^= t[5][a & 0xFFu] ^ t[4][a >> 8];
  return r ^ t[3][w[4]] ^ t[2][w[5]] ^ t[1][w[6]] ^ t[0][w[7]];
}

// One step of every braid over the kCrcBraids words at p. Spelled out by the fold, so
// that the registers stay in processor registers.
template <std::size_t... J>
inline void CrcBraidRound(std::uint32_t (&crc)[kCrcBraids], const unsigned char* p,
                          std::index_sequence<J...> /*braids*/) {
  ((crc[J] = CrcBraidStep(crc[J], p + J * kCrcWord)), ...);
}

// The raw register after the `size` bytes at `data`, starting from `crc`.
inline std::uint32_t Crc32Portable(std::uint32_t crc, const unsigned char* data, std::size_t size) {
  constexpr std::size_t kRound = kCrcBraids * kCrcWord;
  const unsigned char* p = data;
  std::size_t n = size;
  // Braids pay from two rounds on: the last round folds the registers together.
  if (n >= 2 * kRound) {
    const std::size_t rounds = n / kRound;
    std::uint32_t braids[kCrcBraids] = {crc};
    for (std::size_t r = 1; r < rounds; ++r, p += kRound)
      CrcBraidRound(braids, p, std::make_index_sequence<kCrcBraids>());
    crc = 0;
    for (std::size_t j = 0; j < kCrcBraids; ++j) crc = CrcFold8(crc ^ braids[j], p + j * kCrcWord);
    p += kRound;
    n -= rounds * kRound;
  }
  for (; n >= 16; n -= 16, p += 16) crc = CrcFold16(crc, p);
  return CrcTail(crc, p, n);
}

}  // namespace lindqar::internal

#endif  // LINDQAR_IDENTITY_CRC32_PORTABLE_H
