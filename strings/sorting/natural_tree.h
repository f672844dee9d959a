// SPDX-License-Identifier: MIT
// Internal: natural comparison A's order as a tree, for the natural list sort.
//
//   // entries: "b2", "a", "B10", "A", each with its TokenKeyPrefix and index 0 to 3
//   natural::Tree tree = natural::BuildTree(entries);
//   // tree.order == {3, 1, 2, 0}: "A", "a", "B10", "b2", the token order
//   // tree.root: a series node of two parallel nodes, {"A" | "a"} below {"B10" | "b2"}
//
// A reads a text as tokens: a byte, or a run of digits as its number ("007" and "7" are
// one token). At the first tokens that differ it decides by weight, numbers by value;
// tokens of equal weight (case variants, the separators "/", "[", "\" and the end) tie,
// whatever follows. So "after" is the order of the trie of tokens: at each node, the next
// tokens of its texts (the end for those that stop there) fall into weight classes, each
// below the next (a series node), the members of one class tied throughout (a parallel
// node), as are texts that stop at one node. Each node is a range of the token order,
// which sorts by weight and then by byte, the end first, and texts of equal tokens by
// their bytes.
//
// A reads a text up to its first zero byte. Texts that read the same there but differ
// after it ("b\0x", "b\0y") are tied items all the same, each a child of its own of a
// parallel node; only texts identical to their last byte are interchangeable.
#ifndef LINDQAR_STRINGS_SORTING_NATURAL_TREE_H
#define LINDQAR_STRINGS_SORTING_NATURAL_TREE_H

#include <cstddef>
#include <vector>

#include "platform/large_pages.h"
#include "strings/sorting/sort_keys.h"

namespace lindqar::natural {

inline constexpr std::size_t kNoNode = static_cast<std::size_t>(-1);

// A node: positions lo..hi-1 of the token order, and its children kids[firstKid] on. A
// series node's children are in ascending order, each below the next; a parallel node's
// tie with each other.
struct TreeNode {
  bool parallel;
  // Whether two different texts below tie; if not, the node's order is the token order.
  bool ties;
  std::size_t lo;
  std::size_t hi;
  std::size_t firstKid;
  std::size_t kidCount;
};

// A child: its first position, and its node (kNoNode for a single text).
struct TreeKid {
  std::size_t lo;
  std::size_t node;
};

struct Tree {
  // The entries' indices in token order.
  std::vector<std::size_t> order;
  // Whether any two different texts tie; the nodes are built only then.
  bool ties = false;
  platform::LargeVector<TreeNode> nodes;
  platform::LargeVector<TreeKid> kids;
  TreeKid root{0, kNoNode};

  // The index among the node's children of the one holding position `pos`.
  std::size_t KidOf(const TreeNode& node, std::size_t pos) const {
    const TreeKid* first = &kids[node.firstKid];
    // The last child that starts at or before `pos`; the first starts at the node's start.
    std::size_t lo = 0;
    std::size_t count = node.kidCount;
    while (count > 1) {
      const std::size_t half = count / 2;
      if (first[lo + half].lo <= pos) {
        lo += half;
        count -= half;
      } else {
        count = half;
      }
    }
    return lo;
  }
  // Where child k of `node` ends: where the next begins, or the node's end.
  std::size_t KidEnd(const TreeNode& node, std::size_t k) const {
    return k + 1 < node.kidCount ? kids[node.firstKid + k + 1].lo : node.hi;
  }
  bool Ties(const TreeKid& kid) const { return kid.node != kNoNode && nodes[kid.node].ties; }
  // The index of the child holding most of the node's texts (the first of them), which a
  // chain hands its texts on to.
  std::size_t HeaviestKid(const TreeNode& node) const {
    std::size_t heaviest = 0;
    std::size_t most = 0;
    for (std::size_t k = 0; k < node.kidCount; ++k) {
      const std::size_t size = KidEnd(node, k) - kids[node.firstKid + k].lo;
      if (size > most) {
        heaviest = k;
        most = size;
      }
    }
    return heaviest;
  }
};

// The token order of `entries` (each keyed with TokenKeyPrefix) and, when two different
// texts tie, the tree over it. O(n log n) comparisons; the tree is built without recursion.
Tree BuildTree(sortkey::Entries entries);

}  // namespace lindqar::natural

#endif  // LINDQAR_STRINGS_SORTING_NATURAL_TREE_H
