// SPDX-License-Identifier: MIT
// The descending natural list sort over the tree of natural order: each node's items
// rearranged in place, children queued on a stack of the sort's own.
#include "strings/sorting/natural_descending.h"

#include <algorithm>
#include <functional>
#include <map>

#include "platform/large_pages.h"
#include "strings/sorting/fenwick.h"
#include "strings/sorting/natural_labels.h"

namespace lindqar::exchange {
namespace {

using natural::Tree;
using natural::TreeKid;
using natural::TreeNode;

// Descending (§5): the order follows from the items' order alone, rearranged in place.
class Descending {
 public:
  Descending(const Tree& tree, std::size_t n)
      : tree_(tree), scratch_(n), label_(n), sortedLabel_(n), heaviest_(tree.nodes.size(), kAbsent) {}

  std::vector<std::size_t> Run(std::vector<std::size_t> items) {
    items_ = std::move(items);
    Emit(tree_.root, 0, items_.size());
    while (!frames_.empty()) {
      const Frame frame = frames_.back();
      frames_.pop_back();
      const TreeNode& node = tree_.nodes[frame.node];
      if (frame.size >= kChainWalkSmallest && node.hi - node.lo <= 4 * frame.size && IsChainNode(frame.node)) {
        WalkChain(frame);
        continue;
      }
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

  // ---- chains (docs/natural-exchange-sort.md, section 8) --------------------------------
  //
  // Where each node hands nearly all its texts to one child (the heavy child), sorting node
  // by node costs every node all its texts, and a parallel node's blocks multiply the
  // visits of every node below it: texts that share a long word, each parting from it at a
  // letter of its own, some with a capital inside it. The walk goes down such a chain once
  // for all the visits, as segments: each a run of the walk's first sequence (its places
  // 0..s-1, in order, less the texts that have parted) that one visit holds, with the
  // places it comes out on. Only the texts that part at a node (the lights) cost there: a
  // series node moves a segment's lights to the classes' blocks around its heavy texts, a
  // parallel node cuts the segment at its lights and reverses the blocks (§5); a segment
  // without lights passes the node unchanged.
  static constexpr std::size_t kChainWalkSmallest = 64;
  static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

  struct Segment {
    std::size_t end;       // one past its last place of the first sequence
    std::size_t outBegin;  // its first place in the output
    std::size_t size;      // its texts, the parted ones left out
  };
  struct Light {
    std::size_t place;  // in the first sequence
    std::size_t kid;
  };
  struct Pending {
    std::size_t kid;  // the index into tree_.kids
    std::size_t begin;
    std::size_t size;
  };
  // A block of a parallel node's segment in the segment's order: a heavy run of places
  // [from, to) holding `size` texts, or the lights lights_[from..to) of one child.
  struct Cut {
    bool heavy;
    std::size_t from;
    std::size_t to;
    std::size_t size;
  };

  // The heaviest child of node `at`, found once per node: a node of many children may be
  // visited many times.
  std::size_t Heaviest(std::size_t at) {
    if (heaviest_[at] == kAbsent) heaviest_[at] = tree_.HeaviestKid(tree_.nodes[at]);
    return heaviest_[at];
  }

  // A node whose heavy child holds all but an eighth of its texts at most.
  bool IsChainNode(std::size_t at) {
    const TreeNode& node = tree_.nodes[at];
    const std::size_t k = Heaviest(at);
    const std::size_t size = node.hi - node.lo;
    return 8 * (size - (tree_.KidEnd(node, k) - tree_.kids[node.firstKid + k].lo)) <= size;
  }

  void WalkChain(const Frame& frame) {
    const std::size_t s = frame.size;
    const std::size_t* items = &items_[frame.begin];
    const std::size_t lo = tree_.nodes[frame.node].lo;
    const std::size_t range = tree_.nodes[frame.node].hi - lo;
    Fit(placeOf_, range);
    std::fill(placeOf_.begin(), placeOf_.begin() + static_cast<std::ptrdiff_t>(range), kAbsent);
    for (std::size_t j = 0; j < s; ++j) placeOf_[items[j] - lo] = j;
    parted_.assign(s, false);
    Fit(out_, s);
    present_.Reset(s);
    present_.FillOnes();
    segments_.clear();
    segments_[0] = Segment{s, 0, s};
    pending_.clear();
    for (std::size_t at = frame.node;;) {
      const TreeNode& node = tree_.nodes[at];
      const std::size_t heavy = Heaviest(at);
      PartLights(node, heavy, lo, items);
      const TreeKid& next = tree_.kids[node.firstKid + heavy];
      if (!tree_.Ties(next) || !IsChainNode(next.node)) {
        EndChain(node.firstKid + heavy, items);
        break;
      }
      at = next.node;
    }
    std::copy(out_.begin(),
              out_.begin() + static_cast<std::ptrdiff_t>(s),
              items_.begin() + static_cast<std::ptrdiff_t>(frame.begin));
    for (const Pending& p : pending_) Emit(tree_.kids[p.kid], frame.begin + p.begin, p.size);
  }

  // The node's lights, found by the positions of its other children, parted from the
  // segments that hold them.
  void PartLights(const TreeNode& node, std::size_t heavy, std::size_t lo, const std::size_t* items) {
    lights_.clear();
    for (std::size_t k = 0; k < node.kidCount; ++k) {
      if (k == heavy) continue;
      for (std::size_t pos = tree_.kids[node.firstKid + k].lo; pos < tree_.KidEnd(node, k); ++pos) {
        const std::size_t place = placeOf_[pos - lo];
        if (place != kAbsent) lights_.push_back(Light{place, k});
      }
    }
    std::sort(lights_.begin(), lights_.end(), [](const Light& x, const Light& y) { return x.place < y.place; });
    for (const Light& light : lights_) {
      present_.Add(light.place, -1);
      parted_[light.place] = true;
    }
    for (std::size_t first = 0; first < lights_.size();) {
      auto segment = std::prev(segments_.upper_bound(lights_[first].place));
      std::size_t last = first + 1;
      while (last < lights_.size() && lights_[last].place < segment->second.end) ++last;
      if (node.parallel) {
        CutParallel(node, segment, first, last, items);
      } else {
        PartSeries(node, heavy, segment->second, first, last, items);
      }
      first = last;
    }
  }

  // The heavy texts that reach the chain's end, segment by segment in their order, each
  // segment a visit of the last heavy child, tree_.kids[kid].
  void EndChain(std::size_t kid, const std::size_t* items) {
    for (const auto& [begin, segment] : segments_) {
      std::size_t to = segment.outBegin;
      for (std::size_t j = begin; j < segment.end; ++j) {
        if (!parted_[j]) out_[to++] = items[j];
      }
      pending_.push_back(Pending{kid, segment.outBegin, segment.size});
    }
  }

  // Writes the lights lights_[first..last) to the output from `to`, and queues their
  // block as child `kid`'s visit.
  void PlaceBlock(const TreeNode& node, std::size_t kid, std::size_t first, std::size_t last, std::size_t to,
                  const std::size_t* items) {
    for (std::size_t j = first; j < last; ++j) out_[to + j - first] = items[lights_[j].place];
    pending_.push_back(Pending{node.firstKid + kid, to, last - first});
  }

  // Series: the segment's classes from the highest down, each in its order; the heavy
  // texts keep theirs, between the classes above and below them.
  void PartSeries(const TreeNode& node, std::size_t heavy, Segment& segment, std::size_t first, std::size_t last,
                  const std::size_t* items) {
    std::stable_sort(lights_.begin() + static_cast<std::ptrdiff_t>(first),
                     lights_.begin() + static_cast<std::ptrdiff_t>(last),
                     [](const Light& x, const Light& y) { return x.kid > y.kid; });
    std::size_t to = segment.outBegin;
    std::size_t j = first;
    const auto placeClass = [&] {
      std::size_t end = j + 1;
      while (end < last && lights_[end].kid == lights_[j].kid) ++end;
      PlaceBlock(node, lights_[j].kid, j, end, to, items);
      to += end - j;
      j = end;
    };
    while (j < last && lights_[j].kid > heavy) placeClass();
    segment.outBegin = to;
    segment.size -= last - first;
    to += segment.size;
    while (j < last) placeClass();
  }

  // Parallel: the segment's blocks (runs of one child's texts) last first; its runs of
  // heavy texts become segments of their own.
  void CutParallel(const TreeNode& node, std::map<std::size_t, Segment>::iterator segment, std::size_t first,
                   std::size_t last, const std::size_t* items) {
    const std::size_t begin = segment->first;
    const Segment whole = segment->second;
    segments_.erase(segment);
    cuts_.clear();
    std::size_t from = begin;
    const auto heavyRun = [&](std::size_t to) {
      const auto size = static_cast<std::size_t>(present_.Prefix(to) - present_.Prefix(from));
      if (size > 0) cuts_.push_back(Cut{true, from, to, size});
    };
    for (std::size_t j = first; j < last; ++j) {
      heavyRun(lights_[j].place);
      from = lights_[j].place + 1;
      if (!cuts_.empty() && !cuts_.back().heavy && lights_[cuts_.back().from].kid == lights_[j].kid) {
        ++cuts_.back().to;
        ++cuts_.back().size;
      } else {
        cuts_.push_back(Cut{false, j, j + 1, 1});
      }
    }
    heavyRun(whole.end);
    std::size_t to = whole.outBegin;
    for (auto block = cuts_.rbegin(); block != cuts_.rend(); ++block) {
      if (block->heavy) {
        segments_[block->from] = Segment{block->to, to, block->size};
      } else {
        PlaceBlock(node, lights_[block->from].kid, block->from, block->to, to, items);
      }
      to += block->size;
    }
  }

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
  // The chain walk's: each node's heaviest child once found, each position's place in the
  // first sequence, whether a place's text has parted, the places still present, the
  // segments by their first place, the lights of a node, a parallel node's blocks, the
  // output and the visits it leaves.
  platform::LargeVector<std::size_t> heaviest_;
  platform::LargeVector<std::size_t> placeOf_;
  std::vector<bool> parted_;
  Fenwick present_;
  std::map<std::size_t, Segment> segments_;
  std::vector<Light> lights_;
  std::vector<Cut> cuts_;
  platform::LargeVector<std::size_t> out_;
  std::vector<Pending> pending_;
};

}  // namespace

std::vector<std::size_t> SortDescending(const Tree& tree, std::vector<std::size_t> positions) {
  const std::size_t n = positions.size();
  return Descending(tree, n).Run(std::move(positions));
}

}  // namespace lindqar::exchange
