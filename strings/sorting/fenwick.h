// SPDX-License-Identifier: MIT
// Internal: counts over positions 0..n-1 in a Fenwick tree, for the exchange sort's
// derivations: add at a position, the sum below a position, and the k-th position that
// holds a 1, each in O(log n).
//
//   Fenwick free(4);
//   free.FillOnes();
//   free.Add(1, -1);
//   free.Kth(2);      // 2: positions 0, 2 and 3 hold a 1
//
// Reset reuses the storage, so one tree serves many rounds without allocating again.
#ifndef LINDQAR_STRINGS_SORTING_FENWICK_H
#define LINDQAR_STRINGS_SORTING_FENWICK_H

#include <cstddef>
#include <vector>

namespace lindqar::exchange {

class Fenwick {
 public:
  Fenwick() = default;
  explicit Fenwick(std::size_t n) { Reset(n); }

  // n positions, all at 0.
  void Reset(std::size_t n) {
    tree_.assign(n + 1, 0);
    top_ = 1;
    while (top_ * 2 <= n) top_ *= 2;
  }
  // All positions at 1.
  void FillOnes() {
    for (std::size_t i = 1; i < tree_.size(); ++i) {
      tree_[i] = static_cast<std::ptrdiff_t>(i & (~i + 1));
    }
  }
  void Add(std::size_t position, std::ptrdiff_t delta) {
    for (std::size_t i = position + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += delta;
  }
  // The sum over positions below `end`.
  std::ptrdiff_t Prefix(std::size_t end) const {
    std::ptrdiff_t sum = 0;
    for (std::size_t i = end; i > 0; i -= i & (~i + 1)) sum += tree_[i];
    return sum;
  }
  // The position of the k-th 1 (k from 1), with all counts 0 or 1.
  std::size_t Kth(std::ptrdiff_t k) const {
    std::size_t at = 0;
    for (std::size_t step = top_; step > 0; step /= 2) {
      if (at + step < tree_.size() && tree_[at + step] < k) {
        at += step;
        k -= tree_[at];
      }
    }
    return at;
  }

 private:
  std::vector<std::ptrdiff_t> tree_;
  std::size_t top_ = 1;
};

}  // namespace lindqar::exchange

#endif  // LINDQAR_STRINGS_SORTING_FENWICK_H
