// Internal: the exchange sort that defines the order of the list sorts, in two exact forms.
//
// The sort: for each position i in turn, every later item that passes a swap test against
// the item held at i trades places with it. For a strict weak order whose tied items are
// not identical (case variants ignoring case, say), its result orders tied items in a way
// of its own, which callers see; these forms give exactly that result.
#ifndef LINDQAR_STRINGS_EXCHANGE_SORT_H
#define LINDQAR_STRINGS_EXCHANGE_SORT_H

#include <cstddef>
#include <utility>
#include <vector>

namespace lindqar::exchange {

// The passes from `first` on, as defined: `items[i]` is the held item, and each later item
// for which swapTest(held, item) holds takes its place. Quadratic.
template <class T, class SwapTest>
void Passes(std::vector<T>& items, std::size_t first, SwapTest swapTest) {
  const std::size_t n = items.size();
  for (std::size_t i = first; i + 1 < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (swapTest(items[i], items[j])) std::swap(items[i], items[j]);
    }
  }
}

// An item of a strict weak order: tied items share a rank. `index` says which item it is.
struct RankedItem {
  std::size_t rank;
  std::size_t index;
};

// The exchange sort with the swap test "held rank above item rank", with exactly its
// result, usually in O(n log^2 n) rather than O(n^2); see exchange_sort.cpp.
void SortByRank(std::vector<RankedItem>& items);

}  // namespace lindqar::exchange

#endif  // LINDQAR_STRINGS_EXCHANGE_SORT_H
