// SPDX-License-Identifier: MIT
// The descending natural list sort over the tree of natural order: each node's items
// rearranged in place, children queued on a stack of the sort's own.
#include "strings/sorting/natural_descending.h"

#include <algorithm>
#include <functional>

#include "platform/large_pages.h"
#include "strings/sorting/natural_labels.h"

namespace lindqar::exchange {
namespace {

using natural::Tree;
using natural::TreeKid;
using natural::TreeNode;

// Descending (§5): the order follows from the items' order alone, rearranged in place.
class Descending {
 public:
  Descending(const Tree& tree, std::size_t n) : tree_(tree), scratch_(n), label_(n), sortedLabel_(n) {}

  std::vector<std::size_t> Run(std::vector<std::size_t> items) {
    items_ = std::move(items);
    Emit(tree_.root, 0, items_.size());
    while (!frames_.empty()) {
      const Frame frame = frames_.back();
      frames_.pop_back();
      const TreeNode& node = tree_.nodes[frame.node];
      std::size_t* items = &items_[frame.begin];
      LabelItems(node, items, frame.size);
      if (node.parallel) {
        Blocks(frame, node);
      } else {
        Classes(frame, node);
      }
    }
    return std::move(items_);
  }

 private:
  struct Frame {
    std::size_t node;
    std::size_t begin;
    std::size_t size;
  };
  // A run of one child's items, at begin..begin+size once the blocks are reversed.
  struct Block {
    std::size_t label;
    std::size_t begin;
    std::size_t size;
  };

  // label_[j]: the child holding items[j]. A visit may hold few of the node's texts: a table
  // of the node's positions only where they are not many more than the items.
  void LabelItems(const TreeNode& node, const std::size_t* items, std::size_t s) {
    if (node.kidCount <= kFewKids) {
      LabelAmongFew(
          tree_, node, [items](std::size_t j) { return items[j]; }, s, label_.data());
      return;
    }
    const std::size_t range = node.hi - node.lo;
    if (range > 4 * s) {
      for (std::size_t j = 0; j < s; ++j) label_[j] = tree_.KidOf(node, items[j]);
      return;
    }
    Fit(kidAt_, range);
    const TreeKid* kids = &tree_.kids[node.firstKid];
    for (std::size_t k = 0; k < node.kidCount; ++k) {
      std::fill(kidAt_.begin() + static_cast<std::ptrdiff_t>(kids[k].lo - node.lo),
                kidAt_.begin() + static_cast<std::ptrdiff_t>(tree_.KidEnd(node, k) - node.lo),
                k);
    }
    for (std::size_t j = 0; j < s; ++j) label_[j] = kidAt_[items[j] - node.lo];
  }

  void Emit(const TreeKid& kid, std::size_t begin, std::size_t size) {
    // One item comes out as it is.
    if (size < 2) return;
    if (tree_.Ties(kid)) {
      frames_.push_back(Frame{kid.node, begin, size});
    } else {
      std::sort(items_.data() + begin, items_.data() + begin + size, std::greater<>());
    }
  }

  // Series: the children from the highest down, each in sequence order. A visit may hold
  // few of the node's texts (one run of a parallel node above), so its cost follows the
  // texts, not the children: a counting sort only when there are more texts than children.
  void Classes(const Frame& frame, const TreeNode& node) {
    const std::size_t m = node.kidCount;
    const std::size_t s = frame.size;
    std::size_t* items = &items_[frame.begin];
    std::size_t* labels = sortedLabel_.data();
    if (m <= s) {
      offset_.assign(m + 1, 0);
      for (std::size_t j = 0; j < s; ++j) ++offset_[m - label_[j]];
      for (std::size_t k = 0; k < m; ++k) offset_[k + 1] += offset_[k];
      for (std::size_t j = 0; j < s; ++j) {
        const std::size_t to = offset_[m - 1 - label_[j]]++;
        scratch_[to] = items[j];
        labels[to] = label_[j];
      }
    } else {
      Fit(byLabel_, s);
      for (std::size_t j = 0; j < s; ++j) byLabel_[j] = j;
      std::sort(
          byLabel_.begin(), byLabel_.begin() + static_cast<std::ptrdiff_t>(s), [this](std::size_t x, std::size_t y) {
            return label_[x] != label_[y] ? label_[x] > label_[y] : x < y;
          });
      for (std::size_t j = 0; j < s; ++j) {
        scratch_[j] = items[byLabel_[j]];
        labels[j] = label_[byLabel_[j]];
      }
    }
    std::copy(scratch_.data(), scratch_.data() + s, items);
    for (std::size_t j = 0; j < s;) {
      std::size_t end = j + 1;
      while (end < s && labels[end] == labels[j]) ++end;
      Emit(tree_.kids[node.firstKid + labels[j]], frame.begin + j, end - j);
      j = end;
    }
  }

  // Parallel: the blocks (runs of one child's items), last block first.
  void Blocks(const Frame& frame, const TreeNode& node) {
    std::size_t* items = &items_[frame.begin];
    std::size_t at = frame.size;
    blocks_.clear();
    for (std::size_t j = 0; j < frame.size;) {
      std::size_t end = j + 1;
      while (end < frame.size && label_[end] == label_[j]) ++end;
      at -= end - j;
      std::copy(items + j, items + end, scratch_.data() + at);
      blocks_.push_back(Block{label_[j], at, end - j});
      j = end;
    }
    std::copy(scratch_.data(), scratch_.data() + frame.size, items);
    for (const Block& block : blocks_) {
      Emit(tree_.kids[node.firstKid + block.label], frame.begin + block.begin, block.size);
    }
  }

  const Tree& tree_;
  std::vector<std::size_t> items_;
  platform::LargeVector<std::size_t> scratch_;
  platform::LargeVector<std::size_t> label_;
  // The labels of the items as Classes reorders them, and the order it puts them in.
  platform::LargeVector<std::size_t> sortedLabel_;
  platform::LargeVector<std::size_t> kidAt_;
  platform::LargeVector<std::size_t> byLabel_;
  platform::LargeVector<std::size_t> offset_;
  platform::LargeVector<Block> blocks_;
  platform::LargeVector<Frame> frames_;
};

}  // namespace

std::vector<std::size_t> SortDescending(const Tree& tree, std::vector<std::size_t> positions) {
  const std::size_t n = positions.size();
  return Descending(tree, n).Run(std::move(positions));
}

}  // namespace lindqar::exchange
