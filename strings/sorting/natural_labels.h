// SPDX-License-Identifier: MIT
// Internal: what both directions of the natural list sort use to label a node's items with
// the child that holds each.
#ifndef LINDQAR_STRINGS_SORTING_NATURAL_LABELS_H
#define LINDQAR_STRINGS_SORTING_NATURAL_LABELS_H

#include <cstddef>

#include "strings/sorting/natural_tree.h"

namespace lindqar::exchange {

// Makes `v` hold at least n elements; scratch grows to the largest node that needs it.
template <class Vector>
inline void Fit(Vector& v, std::size_t n) {
  if (v.size() < n) v.resize(n);
}

// Nodes of up to this many children label their items by comparing with where the
// children begin, which reads no table: a table of the node's positions is read all over.
inline constexpr std::size_t kFewKids = 8;

// labels[j] = the child of `node` holding position posOf(j), for a node of few children.
template <class PosOf, class Label>
void LabelAmongFew(const natural::Tree& tree, const natural::TreeNode& node, PosOf posOf, std::size_t s,
                   Label* labels) {
  std::size_t starts[kFewKids] = {};
  const std::size_t m = node.kidCount;
  for (std::size_t k = 1; k < m; ++k) starts[k - 1] = tree.kids[node.firstKid + k].lo;
  for (std::size_t j = 0; j < s; ++j) {
    const std::size_t pos = posOf(j);
    std::size_t label = 0;
    for (std::size_t k = 0; k + 1 < m; ++k) label += pos >= starts[k] ? 1 : 0;
    labels[j] = static_cast<Label>(label);
  }
}

}  // namespace lindqar::exchange

#endif  // LINDQAR_STRINGS_SORTING_NATURAL_LABELS_H
