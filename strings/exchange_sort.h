// Internal: the exchange sort that defines the order of the list sorts.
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

// The sort as defined: `items[i]` is the held item, and each later item for which
// swapTest(held, item) holds takes its place. Quadratic; for swap tests that are no strict
// weak order.
template <class T, class SwapTest>
void Sort(std::vector<T>& items, SwapTest swapTest) {
  const std::size_t n = items.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (swapTest(items[i], items[j])) std::swap(items[i], items[j]);
    }
  }
}

// The result of the sort with the swap test "held rank above item rank", in O(n log n):
// for items whose ranks (0 up to the number of tie classes, tied items sharing one) are
// `ranks`, in order, the index of the item that ends at each position.
std::vector<std::size_t> SortByRank(const std::vector<std::size_t>& ranks);

}  // namespace lindqar::exchange

#endif  // LINDQAR_STRINGS_EXCHANGE_SORT_H
