// SPDX-License-Identifier: MIT
// Internal: the first 16 bytes of the sort keys of the list sorts.
//
// Each order the list sorts use is the lexicographic order of a byte string made from the
// text, its key. Two keys cut to their first 16 bytes (shorter ones filled with zeros) and
// read as two big-endian 64-bit numbers compare as the whole keys do wherever the cut
// parts differ, so a sort over entries that carry these prefixes settles nearly every
// comparison without reading the texts, and asks the full comparison only where two
// prefixes are equal:
//
//   const KeyPrefix a = TokenKeyPrefix("file10"), b = TokenKeyPrefix("file9");
//   ComparePrefixes(b, a) < 0;   // "file9" is before "file10": decided by the prefixes
//
// At a million texts a sort over pointers to the texts missed the cache on nearly every
// comparison; with the prefixes the list sorts of a million names ran 2.7 (byte order) to
// 3.6 (natural order) times as fast. The natural key packs digit runs tightly (a symbol
// for the run and its length, two digits to a byte) so that names such as cell_1234_n567
// fit in the 16 bytes: with a byte for the length and one per digit many did not, and
// each comparison between two of them read both texts.
//
// Loops that read the texts in sorted order, from all over the list, fetch them a few
// entries ahead (kPrefetchAhead, platform/prefetch.h).
//
// The zero filling keeps the order because in every key a 0 byte where a text's key has
// ended is never greater than what another key holds at that place: for bytes and for
// folded bytes a shorter text that is a prefix of the other is before it, and in the
// natural key 0 is the end symbol, the lowest. Equal prefixes decide nothing.
#ifndef LINDQAR_STRINGS_SORTING_SORT_KEYS_H
#define LINDQAR_STRINGS_SORTING_SORT_KEYS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/large_pages.h"
#include "strings/sorting/natural_compare.h"

namespace lindqar::sortkey {

// The first 16 bytes of a key, zero-filled, as two big-endian numbers.
struct KeyPrefix {
  std::uint64_t high;
  std::uint64_t low;
};

// A text as the sorts see it: the first 16 bytes of its key in the order at hand, the text
// (zero-terminated at its end) and its place in the list.
struct Entry {
  KeyPrefix key;
  std::string_view text;
  std::size_t index;
};
using Entries = platform::LargeVector<Entry>;

// -1, 0 or 1 as `a` is before, equal to or after `b`.
inline int ComparePrefixes(const KeyPrefix& a, const KeyPrefix& b) {
  if (a.high != b.high) return a.high < b.high ? -1 : 1;
  if (a.low != b.low) return a.low < b.low ? -1 : 1;
  return 0;
}

// Whether `a` is before `b`, without a branch: a sort's comparisons of prefixes go either
// way at random, and a branch on each half mispredicts often (block_sort.h). Where the
// compiler has 128-bit numbers the comparison is one subtraction with borrow, which sorted
// 10^6 entries in 33 ms rather than 43.
inline bool PrefixBefore(const KeyPrefix& a, const KeyPrefix& b) {
#if defined(__SIZEOF_INT128__)
  using Wide = unsigned __int128;
  return (Wide{a.high} << 64 | a.low) < (Wide{b.high} << 64 | b.low);
#else
  return (a.high < b.high) | ((a.high == b.high) & (a.low < b.low));
#endif
}

namespace detail {

inline constexpr std::size_t kPrefixBytes = 16;

// Digit runs of fewer significant digits than this have a symbol of their own for each
// count; longer runs share one symbol, followed by their count.
inline constexpr int kShortRunCounts = 8;

// The natural key's symbols. 0 is the end of the text (and the zero filling); every other
// byte but the digits has a symbol of its own, in the order of its weight and, within one
// weight, of its value ("/", "[", "\" first, then A before a, B before b, ...); the digit
// runs' symbols lie where the digits' weights do (no other byte weighs 48 to 57). The 245
// bytes, the end and the kShortRunCounts + 1 run symbols fit one byte.
struct NaturalSymbols {
  std::array<unsigned char, 256> ofByte;
  unsigned char digitRun;  // the run of no significant digit; a run of c < kShortRunCounts is digitRun + c
  unsigned char longRun;   // a run of kShortRunCounts or more, followed by its count
  int symbols;             // the number of symbols
};

constexpr NaturalSymbols MakeNaturalSymbols() {
  NaturalSymbols s{};
  int next = 1;
  for (int w = 0; w < 256; ++w) {
    if (w == '0') {
      s.digitRun = static_cast<unsigned char>(next);
      s.longRun = static_cast<unsigned char>(next + kShortRunCounts);
      next += kShortRunCounts + 1;
    }
    for (int c = 1; c < 256; ++c) {
      if ((c < '0' || c > '9') && natural::kWeight[c] == w) s.ofByte[c] = static_cast<unsigned char>(next++);
    }
  }
  s.ofByte[0] = 0;
  s.symbols = next;
  return s;
}

inline constexpr NaturalSymbols kNatural = MakeNaturalSymbols();
static_assert(kNatural.digitRun > kNatural.ofByte['.'] && kNatural.longRun < kNatural.ofByte[':'],
              "the digit runs rank where the digits' weights lie");
static_assert(kNatural.symbols <= 256, "every symbol fits one byte");

// The counts of long runs: a count below this is one byte; a larger one is the byte
// kLongCount + (its length in bytes - 1), then the count big-endian. Longer counts have
// more bytes and so a greater first byte: the code keeps the counts' order.
inline constexpr unsigned char kLongCount = 0xF8;

// Eight bytes as one number, the first the most significant, on hosts of either order.
inline std::uint64_t LoadBigEndian(const void* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? v : __builtin_bswap64(v);
}

// 16 key bytes as a prefix.
inline KeyPrefix PrefixOf(const unsigned char* bytes) {
  return KeyPrefix{LoadBigEndian(bytes), LoadBigEndian(bytes + 8)};
}

// Collects up to 16 key bytes; the bytes past the end of the key stay 0.
class PrefixWriter {
 public:
  bool Full() const { return used_ == kPrefixBytes; }
  void Put(unsigned char byte) {
    if (used_ < kPrefixBytes) bytes_[used_++] = byte;
  }
  KeyPrefix Prefix() const { return PrefixOf(bytes_); }

 private:
  unsigned char bytes_[kPrefixBytes] = {};
  std::size_t used_ = 0;
};

inline void PutCount(PrefixWriter& key, std::size_t count) {
  if (count < kLongCount) {
    key.Put(static_cast<unsigned char>(count));
    return;
  }
  int bytes = 1;
  while (bytes < static_cast<int>(sizeof count) && (count >> (8 * bytes)) != 0) ++bytes;
  key.Put(static_cast<unsigned char>(kLongCount + bytes - 1));
  for (int k = bytes - 1; k >= 0; --k) key.Put(static_cast<unsigned char>(count >> (8 * k)));
}

}  // namespace detail

// Byte order: the key is the text's bytes.
inline KeyPrefix ByteKeyPrefix(const char* text, std::size_t size) {
  detail::PrefixWriter key;
  for (std::size_t i = 0; i < size && !key.Full(); ++i) key.Put(static_cast<unsigned char>(text[i]));
  return key.Prefix();
}

// Order ignoring case: the key is the text's bytes with A-Z as a-z.
inline KeyPrefix FoldedKeyPrefix(const char* text, std::size_t size) {
  detail::PrefixWriter key;
  for (std::size_t i = 0; i < size && !key.Full(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    key.Put(c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c);
  }
  return key.Prefix();
}

// Natural order as the natural sort's token order (strings/sorting/natural_tree.h) of a
// zero-terminated text, the lexicographic order of these symbols:
//  - each byte that is not a digit is one symbol, ranked by its weight and then by its
//    value, so that the end of the text comes first;
//  - a run of digits is one symbol for the number of its digits after leading zeros
//    (longer runs rank higher), all of them ranked where the digits' weights lie,
//    followed by those digits two to a byte; so runs compare by their number of
//    significant digits, then digit by digit, and leading zeros never count. (Runs of 8
//    digits or more share one symbol and give their count after it.)
// Texts of equal symbols ("a7" and "a007") have equal keys; the token order puts them by
// their bytes.
inline KeyPrefix TokenKeyPrefix(const char* text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  // Most texts hold no digit in their first 16 bytes: a symbol for each byte, written
  // without the checks of the general form below, which takes over at the first digit.
  unsigned char symbols[detail::kPrefixBytes] = {};
  std::size_t plain = 0;
  while (plain < detail::kPrefixBytes && p[plain] != 0 && !natural::IsDigit(p[plain])) {
    symbols[plain] = detail::kNatural.ofByte[p[plain]];
    ++plain;
  }
  if (plain == detail::kPrefixBytes || p[plain] == 0) return detail::PrefixOf(symbols);
  // A digit at `plain`: the general form goes on from there.
  detail::PrefixWriter key;
  for (std::size_t i = 0; i < plain; ++i) key.Put(symbols[i]);
  p += plain;
  while (*p != 0 && !key.Full()) {
    if (!natural::IsDigit(*p)) {
      key.Put(detail::kNatural.ofByte[*p++]);
      continue;
    }
    while (*p == '0') ++p;
    const unsigned char* const digits = p;
    while (natural::IsDigit(*p)) ++p;
    const auto count = static_cast<std::size_t>(p - digits);
    if (count < static_cast<std::size_t>(detail::kShortRunCounts)) {
      key.Put(static_cast<unsigned char>(detail::kNatural.digitRun + count));
    } else {
      key.Put(detail::kNatural.longRun);
      detail::PutCount(key, count);
    }
    // Two digits to a byte: runs of one count compare digit by digit either way.
    for (std::size_t k = 0; k < count && !key.Full(); k += 2) {
      const unsigned high = static_cast<unsigned>(digits[k] - '0') << 4;
      const unsigned low = k + 1 < count ? static_cast<unsigned>(digits[k + 1] - '0') : 0;
      key.Put(static_cast<unsigned char>(high | low));
    }
  }
  return key.Prefix();
}

// How many entries ahead the loops over sorted entries fetch texts.
inline constexpr std::size_t kPrefetchAhead = 8;

}  // namespace lindqar::sortkey

#endif  // LINDQAR_STRINGS_SORTING_SORT_KEYS_H
