// SPDX-License-Identifier: MIT
// Internal: the descending natural list sort's order of tied texts. Descending, no gap
// matters (docs/natural-exchange-sort.md, section 5): a series node comes out class by
// class from the highest, each class in its items' order; a parallel node block by block
// (runs of one child's items), last block first.
//
//   // tree: the list "b2", "B", "a", "b1", "a", in token order "a", "a", "B", "b1", "b2"
//   SortDescending(tree, {4, 2, 0, 3, 1});   // {3, 2, 4, 1, 0}: "b1", "B", "b2", "a", "a"
#ifndef LINDQAR_STRINGS_SORTING_NATURAL_DESCENDING_H
#define LINDQAR_STRINGS_SORTING_NATURAL_DESCENDING_H

#include <cstddef>
#include <vector>

#include "strings/sorting/natural_tree.h"

namespace lindqar::exchange {

// For items given in list order by their positions in `tree`'s token order, the positions
// in the order the sort leaves them. The tree is walked with a stack of its own, and a
// chain of nodes that each hand nearly all their texts to one child is walked once for all
// its visits (docs/natural-exchange-sort.md, section 8).
std::vector<std::size_t> SortDescending(const natural::Tree& tree, std::vector<std::size_t> positions);

}  // namespace lindqar::exchange

#endif  // LINDQAR_STRINGS_SORTING_NATURAL_DESCENDING_H
