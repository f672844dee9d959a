// SPDX-License-Identifier: MIT
// Internal: which of positions 0..n-1 are marked, and how many below a position, for the
// exchange sort over ranks.
//
//   BitCounts marked(100);
//   marked.Mark(3);
//   marked.Mark(70);
//   marked.Below(71);   // 2
//
// A bit per position and a Fenwick tree over the 64-bit words: the tree is 64 times smaller
// than one over the positions, so at a million positions it stays in the cache where a tree
// over the positions missed it at nearly every step.
#ifndef LINDQAR_STRINGS_SORTING_BIT_COUNTS_H
#define LINDQAR_STRINGS_SORTING_BIT_COUNTS_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "strings/sorting/fenwick.h"

namespace lindqar::exchange {

class BitCounts {
 public:
  explicit BitCounts(std::size_t n) : words_((n + 63) / 64, 0), perWord_((n + 63) / 64) {}

  // Marks `position`, which is not marked yet.
  void Mark(std::size_t position) {
    words_[position / 64] |= std::uint64_t{1} << (position % 64);
    perWord_.Add(position / 64, 1);
  }
  // The marked positions below `end`.
  std::size_t Below(std::size_t end) const {
    const std::size_t word = end / 64;
    auto count = static_cast<std::size_t>(perWord_.Prefix(word));
    if (end % 64 != 0) {
      const std::uint64_t low = words_[word] & ((std::uint64_t{1} << (end % 64)) - 1);
      count += static_cast<std::size_t>(__builtin_popcountll(low));
    }
    return count;
  }

 private:
  std::vector<std::uint64_t> words_;
  Fenwick perWord_;
};

}  // namespace lindqar::exchange

#endif  // LINDQAR_STRINGS_SORTING_BIT_COUNTS_H
