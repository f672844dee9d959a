// SPDX-License-Identifier: MIT
// Internal: the two natural comparisons of texts, shared by the public comparison functions
// and the natural sorts. Both answer "does the first text sort after the second?".
//
// Natural order weighs each byte (taken unsigned) by kWeight: the string end and the three
// separators "/", "[" and "\" weigh 0, an upper-case letter weighs as its lower-case form,
// every other byte its own value. A run of digits compares by value: leading zeros do not
// count, a longer run wins, runs of equal length go by their first differing digit.
//
// The two comparisons differ in how far they look:
//  - AfterA walks the common prefix byte for byte exactly and decides at the first
//    difference; two bytes of equal weight there (a case variant, two separators, a
//    separator against the end) are a tie, whatever follows. Its ties are therefore not
//    transitive: "Abc" ties with "abd" and with "abc", but "abd" is after "abc".
//  - AfterB walks over bytes of equal weight, so case and separators only matter where
//    nothing else differs, and the longer of two otherwise equal texts is after.
//
// Both are loops: where two digit runs of equal value are followed by bytes of equal
// weight, comparison starts afresh on the remainders, however often that happens. A
// run's digit count is compared before the byte's weight, exactly as the sum
// "weight + 1000 per digit" would order them, without overflow on very long runs.
#ifndef LINDQAR_STRINGS_SORTING_NATURAL_COMPARE_H
#define LINDQAR_STRINGS_SORTING_NATURAL_COMPARE_H

#include <array>
#include <cstddef>

#include "platform/ascii.h"

namespace lindqar::natural {

constexpr std::array<unsigned char, 256> MakeWeights() {
  std::array<unsigned char, 256> w{};
  for (int c = 0; c < 256; ++c) w[c] = static_cast<unsigned char>(ascii::ToLower(static_cast<char>(c)));
  w['/'] = 0;
  w['['] = 0;
  w['\\'] = 0;
  return w;
}

// The weight of each byte; every weight is below 256, so a digit counts for more than any
// byte when scores are summed.
inline constexpr std::array<unsigned char, 256> kWeight = MakeWeights();

// Digits as the ASCII classes have them; the comparisons walk unsigned bytes.
inline bool IsDigit(unsigned char c) { return ascii::IsDigit(static_cast<char>(c)); }

namespace detail {

// The numeric step shared by both comparisons, entered with `a` and `b` on digits. Skips
// leading zeros and the equal digits after them, then decides by the digits left in each
// run and the weight of the byte reached. Returns 1 (after), 0 (not after) or -1 (equal
// scores: both runs ended on bytes of equal weight; compare on from `a` and `b`).
inline int CompareDigitRuns(const unsigned char*& a, const unsigned char*& b) {
  while (*a == '0') ++a;
  while (*b == '0') ++b;
  while (IsDigit(*a) && *a == *b) {
    ++a;
    ++b;
  }
  const unsigned char* endA = a;
  while (IsDigit(*endA)) ++endA;
  const unsigned char* endB = b;
  while (IsDigit(*endB)) ++endB;
  const std::ptrdiff_t digitsA = endA - a;
  const std::ptrdiff_t digitsB = endB - b;
  if (digitsA != digitsB) return digitsA > digitsB ? 1 : 0;
  if (kWeight[*a] != kWeight[*b]) return kWeight[*a] > kWeight[*b] ? 1 : 0;
  // Equal scores need equal counts and weights; two digits of equal weight are equal and
  // would have been passed, so both runs have ended here.
  return -1;
}

// Two bytes of a common prefix for comparison A and the token order: identical, not the end.
inline bool Identical(unsigned char x, unsigned char y) { return x == y && x != 0; }

// Two bytes of a common prefix for comparison B: of equal weight, neither the end unless
// both are (the end and a separator weigh the same).
inline bool SameWeight(unsigned char x, unsigned char y) {
  // Identical bytes are the common case and need no weights.
  if (x == y) return x != 0;
  return x != 0 && y != 0 && kWeight[x] == kWeight[y];
}

// The step every comparison starts with: moves `a` and `b` over their common prefix of
// byte pairs that `same` accepts, then, when the prefix ends inside a run of digits, back
// to where that run began (not before where they started), so that a number is compared
// whole. Returns whether both texts ended at the end of the prefix.
template <class Same>
inline bool SkipCommonPrefix(const unsigned char*& a, const unsigned char*& b, Same same) {
  const unsigned char* const start = a;
  while (same(*a, *b)) {
    ++a;
    ++b;
  }
  const bool ended = *a == 0 && *b == 0;
  while (a != start && IsDigit(a[-1])) {
    --a;
    --b;
  }
  return ended;
}

}  // namespace detail

// Natural comparison A: true when `first` sorts after `second`.
inline bool AfterA(const char* first, const char* second) {
  const auto* a = reinterpret_cast<const unsigned char*>(first);
  const auto* b = reinterpret_cast<const unsigned char*>(second);
  for (;;) {
    detail::SkipCommonPrefix(a, b, detail::Identical);
    if (!IsDigit(*a) || !IsDigit(*b)) return kWeight[*a] > kWeight[*b];
    const int decided = detail::CompareDigitRuns(a, b);
    if (decided >= 0) return decided == 1;
  }
}

// Natural comparison B: true when `first` sorts after `second`.
inline bool AfterB(const char* first, const char* second) {
  const auto* a = reinterpret_cast<const unsigned char*>(first);
  const auto* b = reinterpret_cast<const unsigned char*>(second);
  for (;;) {
    detail::SkipCommonPrefix(a, b, detail::SameWeight);
    if (!IsDigit(*a) || !IsDigit(*b)) {
      if (kWeight[*a] > kWeight[*b]) return true;
      // Of two texts equal up to here, the one that goes on is after.
      return *a != 0 && *b == 0;
    }
    const int decided = detail::CompareDigitRuns(a, b);
    if (decided >= 0) return decided == 1;
  }
}

}  // namespace lindqar::natural

#endif  // LINDQAR_STRINGS_SORTING_NATURAL_COMPARE_H
