// SPDX-License-Identifier: MIT
// Internal: the exchange sort that defines the order of the list sorts.
//
// The sort: for each position i in turn, every later item that passes a swap test against
// the item held at i trades places with it. For a strict weak order whose tied items are
// not identical (case variants ignoring case, say), its result orders tied items in a way
// of its own, which callers see; this form gives exactly that result. The natural order's
// ties, which are no weak order, are in natural_exchange.h.
#ifndef LINDQAR_STRINGS_SORTING_EXCHANGE_SORT_H
#define LINDQAR_STRINGS_SORTING_EXCHANGE_SORT_H

#include <cstddef>
#include <vector>

namespace lindqar::exchange {

// The result of the sort with the swap test "held class above item class", in O(n log n):
// the index of the item that ends at each position. `members` holds the items' indices
// class by class from the lowest, each class's in increasing order; class r is
// members[start[r]] to members[start[r + 1] - 1], and start has one entry more than there
// are classes, the last members.size().
std::vector<std::size_t> SortClasses(const std::vector<std::size_t>& members, const std::vector<std::size_t>& start);

}  // namespace lindqar::exchange

#endif  // LINDQAR_STRINGS_SORTING_EXCHANGE_SORT_H
