// SPDX-License-Identifier: MIT
// Internal: the exchange sort of the natural list sort, without its O(n^2) passes.
//
//   // entries: "b", "a10", "A", "a9", each with its TokenKeyPrefix and index 0 to 3
//   exchange::SortNatural(entries, true);    // {3, 2, 1, 0}: "a9", "A", "a10", "b"
//   exchange::SortNatural(entries, false);   // {0, 3, 2, 1}: "b", "a9", "A", "a10"
//
// "A" ties with "a9" and with "a10" (their first bytes differ only in case), though "a9"
// is before "a10": where it ends, and that descending is not the reverse, is the exchange
// sort's doing.
//
// The sort: for each position i in turn, every later item that passes the swap test
// against the item held at i trades places with it. The swap test is natural comparison
// A: "the held text is after the item" ascending, "the held text is not after the item"
// descending, so that descending swaps tied texts too. A ties where the first differing
// bytes weigh the same, and its ties are not transitive, so tied texts come out in an order
// of the sort's own, which callers see; this form gives exactly that order.
#ifndef LINDQAR_STRINGS_SORTING_NATURAL_EXCHANGE_H
#define LINDQAR_STRINGS_SORTING_NATURAL_EXCHANGE_H

#include <cstddef>
#include <vector>

#include "strings/sorting/sort_keys.h"

namespace lindqar::exchange {

// How an ascending sort finds the turns the parts of a tied node receive: the cheaper way
// for the node's turns (a walk, given up for counting on the ring rebuilt from its
// insertion places once its steps pass a budget), or counting wherever a turn takes a
// step, after a walk given up at once. Only long lists count; the second way lets tests
// reach counting, and a walk given up, on lists whose passes they can run.
enum class TurnCounting { Cheaper, RebuiltRing };

// The result of the sort for `entries` in list order, each with its TokenKeyPrefix and its
// place as its index: the index of the text that ends at each position. Comparison A reads
// a text up to its first zero byte; texts that read the same but differ after it are tied
// items of their own. O(n log n) comparisons, plus O(log n) per text for each level of
// nested ties above it.
std::vector<std::size_t> SortNatural(sortkey::Entries entries, bool ascending,
                                     TurnCounting counting = TurnCounting::Cheaper);

}  // namespace lindqar::exchange

#endif  // LINDQAR_STRINGS_SORTING_NATURAL_EXCHANGE_H
