// SPDX-License-Identifier: MIT
// Internal: a merge sort of the sorts' entries that does not rescan the beginnings texts
// share.
//
// Each entry carries, as the sort goes, a common prefix h with the entry output before it:
// its first h bytes equal that entry's (under the order's byte equivalence). Two heads of
// runs being merged both follow the last output, so they share at least min(h, h') bytes,
// and their comparison starts there. Where the order is the lexicographic order of those
// bytes (byte order; order ignoring case, bytes folded) and h is exact, the head sharing
// more with the last output is the smaller one and no comparison is needed at all: the
// cost is O(n log n) steps plus the distinguishing prefixes, each byte of which is read
// O(1) times per merge in which it decides something (an LCP merge sort). Natural order is
// no byte order ("a2" before "a10" though "a10" shares more with "a1"), so its comparisons
// always run, starting at the common prefix known so far moved back to where a digit run
// began: an exact restart of comparison A's own first step.
//
//   LcpMergeSort<FoldedOrder> sort;
//   sort.Run(entries);   // entries in order; sort.Lcp(k): the prefix entries k-1, k share
//
// Texts of 24 bytes or fewer on average are mostly told apart by their key prefixes alone;
// for them std::sort over the prefixes moves less, and the shared prefixes of neighbours
// are found once afterwards. The merge is stable. Each order compares by the key prefixes
// first (sort_keys.h).
#ifndef LINDQAR_STRINGS_SORTING_LCP_MERGE_SORT_H
#define LINDQAR_STRINGS_SORTING_LCP_MERGE_SORT_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/large_pages.h"
#include "platform/prefetch.h"
#include "strings/sorting/block_sort.h"
#include "strings/sorting/sort_keys.h"

namespace lindqar::sortkey {

namespace detail {

// The first of two prefixes' 16 bytes that differ (16 when none does).
inline std::size_t FirstDifferingByte(const KeyPrefix& a, const KeyPrefix& b) {
  if (a.high != b.high) return static_cast<std::size_t>(__builtin_clzll(a.high ^ b.high)) / 8;
  if (a.low != b.low) return 8 + static_cast<std::size_t>(__builtin_clzll(a.low ^ b.low)) / 8;
  return kPrefixBytes;
}

// A-Z as a-z in all eight bytes of a word at once.
inline std::uint64_t FoldWord(std::uint64_t v) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  // Per byte (as 7 bits, the high bit kept apart): above 'A' - 1, and not above 'Z'.
  const std::uint64_t low7 = v & ~kHigh;
  const std::uint64_t aboveA = low7 + (kOnes * (0x80 - 'A'));
  const std::uint64_t aboveZ = low7 + (kOnes * (0x80 - 'Z' - 1));
  const std::uint64_t upper = (aboveA & ~aboveZ & ~v) & kHigh;
  return v | (upper >> 2);
}

template <bool Folded>
std::uint64_t Word(const char* p) {
  const std::uint64_t v = LoadBigEndian(p);
  return Folded ? FoldWord(v) : v;
}

template <bool Folded>
unsigned char Byte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return Folded && u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

// The bytes of x and y from `from` up to `common`, eight at a time: -1 or 1 where they
// differ, with that place in `lcp`; 0, with `common` in `lcp`, where none does.
template <bool Folded>
int CompareBytesUpTo(const char* x, const char* y, std::size_t from, std::size_t common, std::size_t& lcp) {
  std::size_t i = from;
  for (; i + 8 <= common; i += 8) {
    const std::uint64_t u = Word<Folded>(x + i);
    const std::uint64_t v = Word<Folded>(y + i);
    if (u != v) {
      lcp = i + static_cast<std::size_t>(__builtin_clzll(u ^ v)) / 8;
      return u < v ? -1 : 1;
    }
  }
  for (; i < common; ++i) {
    const unsigned char u = Byte<Folded>(x[i]);
    const unsigned char v = Byte<Folded>(y[i]);
    if (u != v) {
      lcp = i;
      return u < v ? -1 : 1;
    }
  }
  lcp = common;
  return 0;
}

// Byte order or order ignoring case of two whole texts from `from` on, `from` at most the
// prefix they share: -1, 0 or 1, and in `lcp` the prefix they share.
template <bool Folded>
int CompareBytesFrom(const Entry& a, const Entry& b, std::size_t from, std::size_t& lcp) {
  const std::size_t common = std::min(a.text.size(), b.text.size());
  if (from < kPrefixBytes) {
    const int byKey = ComparePrefixes(a.key, b.key);
    if (byKey != 0) {
      lcp = std::min(FirstDifferingByte(a.key, b.key), common);
      return byKey;
    }
    from = std::max(from, std::min(kPrefixBytes, common));
  }
  const int order = CompareBytesUpTo<Folded>(a.text.data(), b.text.data(), from, common, lcp);
  if (order != 0) return order;
  return a.text.size() < b.text.size() ? -1 : a.text.size() > b.text.size() ? 1 : 0;
}

}  // namespace detail

// The platform's case-sensitive order: bytes unsigned, a prefix before the longer text.
struct ByteOrder {
  static constexpr bool kLexicographic = true;
  static constexpr bool kNeighbourLcps = true;
  // Texts up to 16 bytes are their key prefixes, filled with zeros: the size tells the rest.
  static constexpr bool kShortKeysDecide = true;
  static bool Less(const Entry& a, const Entry& b) {
    const int byKey = ComparePrefixes(a.key, b.key);
    return byKey != 0 ? byKey < 0 : a.text < b.text;
  }
  static int Compare(const Entry& a, const Entry& b, std::size_t from, std::size_t& lcp) {
    return detail::CompareBytesFrom<false>(a, b, from, lcp);
  }
};

// The platform's case-insensitive order: both texts as lower case (ASCII letters); the
// prefixes are of folded bytes.
struct FoldedOrder {
  static constexpr bool kLexicographic = true;
  static constexpr bool kNeighbourLcps = true;
  // Texts up to 16 bytes are their folded key prefixes, filled with zeros.
  static constexpr bool kShortKeysDecide = true;
  static bool Less(const Entry& a, const Entry& b) {
    const int byKey = ComparePrefixes(a.key, b.key);
    if (byKey != 0) return byKey < 0;
    std::size_t unused = 0;
    return detail::CompareBytesFrom<true>(a, b, detail::kPrefixBytes, unused) < 0;
  }
  static int Compare(const Entry& a, const Entry& b, std::size_t from, std::size_t& lcp) {
    return detail::CompareBytesFrom<true>(a, b, from, lcp);
  }
};

template <class Order>
class LcpMergeSort {
 public:
  void Run(Entries& entries) {
    const std::size_t n = entries.size();
    lcp_.assign(n, 0);
    if (n < 2) return;
    // Short texts are mostly told apart by their key prefixes, and there the moves of the
    // merge cost more than the comparisons it saves: std::sort, then the neighbours'
    // prefixes.
    std::size_t bytes = 0;
    for (const Entry& entry : entries) bytes += entry.text.size();
    if (bytes <= kShortTexts * n) {
      SortByPrefixesThenTexts(entries);
      if (!Order::kNeighbourLcps) return;
      for (std::size_t k = 1; k < n; ++k) Order::Compare(entries[k - 1], entries[k], 0, lcp_[k]);
      return;
    }
    other_.resize(n);
    otherLcp_.resize(n);
    SortRange(entries.data(), lcp_.data(), other_.data(), otherLcp_.data(), n, false);
  }
  // The prefix entries k - 1 and k share (exact for lexicographic orders, a lower bound
  // otherwise); 0 for the first. Orders without kNeighbourLcps may leave 0 throughout.
  std::size_t Lcp(std::size_t k) const { return lcp_[k]; }

 private:
  // Puts first..last, whose key prefixes are equal, in order. Where the order's key of a
  // text of up to 16 bytes is the whole text, zero-filled, such texts of one size are equal
  // and a shorter one is a prefix of a longer one (the bytes past it are zeros): their
  // sizes decide, and the texts are not read. Texts that are all the same are in order too.
  static void SortRun(Entries::iterator first, Entries::iterator last) {
    if (Order::kShortKeysDecide &&
        std::all_of(first, last, [](const Entry& e) { return e.text.size() <= detail::kPrefixBytes; })) {
      std::sort(first, last, [](const Entry& a, const Entry& b) { return a.text.size() < b.text.size(); });
      return;
    }
    if (std::all_of(first + 1, last, [first](const Entry& e) { return e.text == first->text; })) return;
    std::sort(first, last, Order::Less);
  }

  // A block sort by the key prefixes alone, then each run of equal prefixes by the full order:
  // the texts are read only there, each run's while they are in the cache, instead of at
  // every comparison of the sort that meets two equal prefixes.
  static void SortByPrefixesThenTexts(Entries& entries) {
    BlockSort(entries.data(), entries.data() + entries.size(), [](const Entry& a, const Entry& b) {
      return PrefixBefore(a.key, b.key);
    });
    const auto end = entries.end();
    for (auto run = entries.begin(); run != end;) {
      auto next = run + 1;
      while (next != end && ComparePrefixes(next->key, run->key) == 0) ++next;
      if (next - run > 1) SortRun(run, next);
      run = next;
    }
  }

  // The mean length of texts up to which std::sort does better.
  static constexpr std::size_t kShortTexts = 24;
  // Runs this short are sorted by insertion, their neighbours' prefixes found afterwards.
  static constexpr std::size_t kShortRun = 12;

  // Sorts a[0..n) into b (`intoB`) or into a itself, the other array as scratch.
  void SortRange(Entry* a, std::size_t* ha, Entry* b, std::size_t* hb, std::size_t n, bool intoB) {
    if (n <= kShortRun) {
      Entry* to = intoB ? b : a;
      if (intoB) std::copy(a, a + n, b);
      InsertionSort(to, intoB ? hb : ha, n);
      return;
    }
    const std::size_t half = n / 2;
    SortRange(a, ha, b, hb, half, !intoB);
    SortRange(a + half, ha + half, b + half, hb + half, n - half, !intoB);
    if (intoB) {
      Merge(a, ha, half, a + half, ha + half, n - half, b, hb);
    } else {
      Merge(b, hb, half, b + half, hb + half, n - half, a, ha);
    }
  }

  static void InsertionSort(Entry* a, std::size_t* h, std::size_t n) {
    std::size_t unused = 0;
    for (std::size_t k = 1; k < n; ++k) {
      const Entry entry = a[k];
      std::size_t j = k;
      for (; j > 0 && Order::Compare(entry, a[j - 1], 0, unused) < 0; --j) a[j] = a[j - 1];
      a[j] = entry;
    }
    h[0] = 0;
    for (std::size_t k = 1; k < n; ++k) Order::Compare(a[k - 1], a[k], 0, h[k]);
  }

  // Whether head x goes out before head y, each with what it shares with the last entry
  // written out; a comparison leaves in the other's what it shares with the one taken.
  static bool TakeFirst(const Entry& x, std::size_t& headX, const Entry& y, std::size_t& headY) {
    if (Order::kLexicographic && headX != headY) return headX > headY;
    // A head that shares all of itself with the last entry is that entry again (a proper
    // beginning would be before it): nothing after it is smaller.
    if (headX == x.text.size() || headY == y.text.size()) return headX == x.text.size();
    std::size_t shared = 0;
    const bool first = Order::Compare(x, y, std::min(headX, headY), shared) <= 0;
    (first ? headY : headX) = shared;
    return first;
  }

  // Fetches a new head's text where a comparison with it would resume: the texts lie all
  // over the list, and a merge of long texts waited on them (7% of a natural sort of 10^6
  // texts of 200 to 2000 bytes).
  static void FetchFrom(const Entry& head, std::size_t shared) {
    prefetch::Ahead(head.text.data() + std::min(shared, head.text.size()), 0);
  }

  // Merges two sorted runs, each with its prefixes shared with the entry before it.
  static void Merge(const Entry* x, const std::size_t* hx, std::size_t nx, const Entry* y, const std::size_t* hy,
                    std::size_t ny, Entry* out, std::size_t* hout) {
    std::size_t i = 0;
    std::size_t j = 0;
    std::size_t k = 0;
    // What each head shares with the last entry written out.
    std::size_t headX = 0;
    std::size_t headY = 0;
    while (i < nx && j < ny) {
      if (TakeFirst(x[i], headX, y[j], headY)) {
        out[k] = x[i];
        hout[k++] = headX;
        headX = ++i < nx ? hx[i] : 0;
        if (i < nx) FetchFrom(x[i], headX);
      } else {
        out[k] = y[j];
        hout[k++] = headY;
        headY = ++j < ny ? hy[j] : 0;
        if (j < ny) FetchFrom(y[j], headY);
      }
    }
    for (; i < nx; ++i, ++k) {
      out[k] = x[i];
      hout[k] = headX;
      headX = i + 1 < nx ? hx[i + 1] : 0;
    }
    for (; j < ny; ++j, ++k) {
      out[k] = y[j];
      hout[k] = headY;
      headY = j + 1 < ny ? hy[j + 1] : 0;
    }
  }

  platform::LargeVector<std::size_t> lcp_;
  Entries other_;
  platform::LargeVector<std::size_t> otherLcp_;
};

}  // namespace lindqar::sortkey

#endif  // LINDQAR_STRINGS_SORTING_LCP_MERGE_SORT_H
