// SPDX-License-Identifier: MIT
// The constants of the carry-less-multiplication folding kernels, x86's (PCLMULQDQ,
// identity/crc32_clmul.h) and AArch64's (PMULL, identity/crc32_arm.cpp): both load a
// 16-byte lane in the same order and multiply 64-bit halves, so one representation and
// one set of constants serves them. Plain constexpr arithmetic: no instruction here.
//
// Representation. A 16-byte lane holds message bytes in order, first byte lowest, each
// byte's low bit first (the reflected order of this CRC). Read as a polynomial over GF(2),
// the message's first bit is its highest power, and the raw register over a message M is
// M * x^32 mod P. Leading zero bytes do not change that value, and the register a run
// starts from is xor-ed into the run's first four bytes (it stands for the run's first 32
// bits times x^32).
//
// Folding. A lane is H x^64 + G, H its first eight bytes (the low quadword), G the rest.
// The carry-less product of a quadword and FoldConstant(T), the 33-bit reflected form of
// x^(T-32) mod P shifted left by one place, is a 128-bit lane congruent to the quadword
// times x^T (the product of two reflected 64-bit numbers comes out one place short, which
// the shift makes up for). So a lane moved D bits on, that is times x^D, is
// H * FoldConstant(D + 64) + G * FoldConstant(D): two products, xor-ed. A lane congruent
// to a message has that message's register: the register over the lane's 16 bytes, taken
// as a message of their own from 0.
#ifndef LINDQAR_IDENTITY_CRC32_FOLD_H
#define LINDQAR_IDENTITY_CRC32_FOLD_H

#include <cstdint>

#include "identity/crc32_portable.h"

namespace lindqar::internal::clmul {

// r times x, mod P, in the reflected form of the register (bit 0 holds x^31), and r times
// the inverse of x (P's constant term is 1, so x has one): the top bit of a step's result
// tells whether the polynomial was xor-ed in, as the shifted register's top bit is clear.
constexpr std::uint32_t TimesX(std::uint32_t r) { return (r & 1u) != 0 ? (r >> 1) ^ kPolyReflected : r >> 1; }
constexpr std::uint32_t TimesInverseOfX(std::uint32_t r) {
  return (r & 0x80000000u) != 0 ? ((r ^ kPolyReflected) << 1) | 1u : r << 1;
}
static_assert(TimesX(TimesInverseOfX(0x12345678u)) == 0x12345678u, "a step back undoes a step on");

// x^n mod P, and x^-n.
constexpr std::uint32_t PowerModP(unsigned n) {
  std::uint32_t r = 0x80000000u;  // x^0
  for (unsigned i = 0; i < n; ++i) r = TimesX(r);
  return r;
}
constexpr std::uint32_t InversePowerModP(unsigned n) {
  std::uint32_t r = 0x80000000u;
  for (unsigned i = 0; i < n; ++i) r = TimesInverseOfX(r);
  return r;
}

// The multiplier that moves a quadword by T bits (see above).
constexpr std::uint64_t FoldConstant(unsigned t) { return std::uint64_t{PowerModP(t - 32)} << 1; }

// The two constants that move a lane D bits on: the low quadword's in the low half.
struct FoldPair {
  std::uint64_t low;
  std::uint64_t high;
};
constexpr FoldPair FoldBy(unsigned d) { return {FoldConstant(d + 64), FoldConstant(d)}; }

}  // namespace lindqar::internal::clmul

#endif  // LINDQAR_IDENTITY_CRC32_FOLD_H
