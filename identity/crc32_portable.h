// The portable CRC-32 kernel: slicing-by-16 over compile-time tables.
//
// The CRC is the reflected CRC-32 of zlib, gzip, PNG and Ethernet (polynomial 0xEDB88320),
// kept as a raw register: this kernel loads no initial value and applies no final
// inversion, so for any register v and bytes d
//
//   crc32Portable(v, d) == ~crc32(~v, d)   (zlib)   == ~crc32_gzip_refl(~v, d)   (ISA-L)
//
// Algorithm: "slicing-by-N" (M. Kounavis and F. Berry, Intel, 2005). Table k holds the CRC
// of one byte followed by k zero bytes, so a block of N bytes is folded into the register
// with N independent look-ups instead of N dependent ones; only the xor of the register
// into the block's first four bytes is a chain from block to block. N = 16 with 16 KiB of
// tables (L1-resident) ran at 2.5 GB/s here: about 7 times the one-table byte loop and 0.8
// of zlib's braided crc32. Slicing by 8 and by 4 finish the tail, so short runs pay for at
// most three single bytes.
//
// Words are assembled from bytes, which compilers turn into plain loads on little-endian
// machines and which gives the same result on big-endian ones; no alignment is needed.
//
// Header-only and internal: the library's dispatching kernel (identity/crc32_kernel.cpp)
// calls it, and the tests and benchmarks include it to run the portable kernel directly.
#ifndef LINDQAR_IDENTITY_CRC32_PORTABLE_H
#define LINDQAR_IDENTITY_CRC32_PORTABLE_H

#include <cstddef>
#include <cstdint>

namespace lindqar::internal {

// The reflected CRC-32 polynomial x^32 + x^26 + ... + x + 1, bit 0 holding x^31.
inline constexpr std::uint32_t kPolyReflected = 0xEDB88320u;
// Bytes folded per step of the main loop (and the number of tables).
inline constexpr std::size_t kCrcSlices = 16;

struct CrcSliceTables {
  std::uint32_t t[kCrcSlices][256];
};

// Table 0 is the standard CRC-32 table (eight shifts of i, xor-ing the polynomial whenever
// a one bit falls out); table k extends table k-1 by one zero byte.
constexpr CrcSliceTables makeCrcSliceTables() {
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
inline constexpr CrcSliceTables kCrcSliceTables = makeCrcSliceTables();

// The little-endian 32-bit word at p.
inline std::uint32_t crcLoad32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Folds 4, 8 or 16 bytes at p into the register (one slicing step each).
inline std::uint32_t crcFold4(std::uint32_t crc, const unsigned char* p) {
  const auto& t = kCrcSliceTables.t;
  const std::uint32_t a = crc ^ crcLoad32(p);
  return t[3][a & 0xFFu] ^ t[2][(a >> 8) & 0xFFu] ^ t[1][(a >> 16) & 0xFFu] ^ t[0][a >> 24];
}

inline std::uint32_t crcFold8(std::uint32_t crc, const unsigned char* p) {
  const auto& t = kCrcSliceTables.t;
  const std::uint32_t a = crc ^ crcLoad32(p);
  const std::uint32_t b = crcLoad32(p + 4);
  return t[7][a & 0xFFu] ^ t[6][(a >> 8) & 0xFFu] ^ t[5][(a >> 16) & 0xFFu] ^ t[4][a >> 24] ^
         t[3][b & 0xFFu] ^ t[2][(b >> 8) & 0xFFu] ^ t[1][(b >> 16) & 0xFFu] ^ t[0][b >> 24];
}

inline std::uint32_t crcFold16(std::uint32_t crc, const unsigned char* p) {
  const auto& t = kCrcSliceTables.t;
  const std::uint32_t a = crc ^ crcLoad32(p);
  const std::uint32_t b = crcLoad32(p + 4);
  const std::uint32_t c = crcLoad32(p + 8);
  const std::uint32_t d = crcLoad32(p + 12);
  return t[15][a & 0xFFu] ^ t[14][(a >> 8) & 0xFFu] ^ t[13][(a >> 16) & 0xFFu] ^ t[12][a >> 24] ^
         t[11][b & 0xFFu] ^ t[10][(b >> 8) & 0xFFu] ^ t[9][(b >> 16) & 0xFFu] ^ t[8][b >> 24] ^
         t[7][c & 0xFFu] ^ t[6][(c >> 8) & 0xFFu] ^ t[5][(c >> 16) & 0xFFu] ^ t[4][c >> 24] ^
         t[3][d & 0xFFu] ^ t[2][(d >> 8) & 0xFFu] ^ t[1][(d >> 16) & 0xFFu] ^ t[0][d >> 24];
}

// The byte step of the standard table, for fewer than four bytes.
inline std::uint32_t crcBytes(std::uint32_t crc, const unsigned char* p, std::size_t n) {
  const auto& t0 = kCrcSliceTables.t[0];
  while (n-- > 0) crc = (crc >> 8) ^ t0[(crc ^ *p++) & 0xFFu];
  return crc;
}

// The register after fewer than 16 bytes.
inline std::uint32_t crcTail(std::uint32_t crc, const unsigned char* p, std::size_t n) {
  if (n >= 8) {
    crc = crcFold8(crc, p);
    p += 8;
    n -= 8;
  }
  if (n >= 4) {
    crc = crcFold4(crc, p);
    p += 4;
    n -= 4;
  }
  return crcBytes(crc, p, n);
}

// The raw register after the `size` bytes at `data`, starting from `crc`.
inline std::uint32_t crc32Portable(std::uint32_t crc, const unsigned char* data, std::size_t size) {
  const unsigned char* p = data;
  std::size_t n = size;
  for (; n >= 16; n -= 16, p += 16) crc = crcFold16(crc, p);
  return crcTail(crc, p, n);
}

}  // namespace lindqar::internal

#endif  // LINDQAR_IDENTITY_CRC32_PORTABLE_H
