// SPDX-License-Identifier: MIT
// The exchange sort under natural comparison A, without running its O(n^2) passes.
//
// Terms. The swap test S(held, item) is "held after item" ascending and "held not after
// item" descending. A pass from place i holds the item there; each later item that passes
// S against the held one becomes held (a record) and trades places with it, so the records
// move on one record each and the last lands on place i. A set D beats the rest when
// S(x, d) holds and S(d, x) fails for every d in D and every x outside it.
//
// 1. The order is a tree (natural_tree.h). Read a text as tokens: a byte, or a run of
//    digits as its number. A compares token by token: identical bytes and equal numbers
//    ("007", "7") go on; at the first other pair the heavier token is after, numbers by
//    value, a number against a byte by the weight of its first digit (48 to 57, which no
//    other byte weighs), and tokens of equal weight tie. (A's prefix of identical bytes,
//    moved back to where a digit run began, ends between tokens, and equal numbers go on
//    with the bytes after them.) So "after" is the order of the trie of tokens, its nodes
//    series (weight classes, each below the next) and parallel (the members of a class,
//    and the texts that stop at a node, tied throughout). A node whose texts do not tie
//    is a chain and comes out in token order; one of identical texts in any order.
//
// 2. Dominant sets. If D beats the rest, D's items (taken in order) move under the passes
//    as under the sort of D's subsequence alone, and D ends on the first places. A pass
//    holding a D item has only D records. A pass holding another takes the first D item
//    after it as a record (whatever it holds then is not in D), then only D records, the
//    last landing on place i. Either way D's items change as in the pass of D's own sort
//    that holds that first item, and place i ends with a D item while any is left.
//    Ascending, the lower classes of a series node beat the higher ones; descending, the
//    higher ones beat the lower.
//
// 3. The window. Let L beat T. A pass holding an L item moves no T item. A pass holding a
//    T item at i has T records up to the first L item after i, then L records only. On the
//    window W (the T items from i to that L item) it is a turn, a pass whose last record
//    goes to the back of W, not the front; place i gets an L item, and the next pass
//    holds the turned W's front. Following the list from T's first item: each T item joins
//    the back of W, each L item turns W, and when the L items are spent W is sorted by its
//    own passes. So T's order depends only on T's items in order and on the number of L
//    items after each before the next ("gaps"). A turn is a pass, then the front item
//    moved to the back. A node of the tree is sorted this way, its gaps the items that
//    beat it, class by class of a series node as 2 gives them.
//
// 4. Ascending, parallel. No two texts of different parts (children) swap. A turn's
//    records lie in the part of W's front item, on whose items it is a turn of that part's
//    own window; other parts keep their order; and the front place goes to the back. So
//    the parts' labels move as a queue (joining at the back, a turn moving the front label
//    to the back), each turn goes to the part whose label is in front, and W's own passes
//    sort each part on its places. Each part comes out as it would alone, with the turns
//    it received as its gaps, and the parts' outputs fill the places of their labels in
//    the final queue. With parts of one text each, this is exchange_sort.cpp's queue.
//
// 5. Descending, parallel. Any two texts of different parts swap. In a pass the held item
//    changes at each item of another part, so each place takes the part of the place
//    before it: labels shift one place on, the last to the front, and a turn leaves them
//    where they were. A run of one part's items in W (a block) is entered holding its
//    first item; the pass crosses it and leaves its last record on the place after it,
//    which the turn's move brings back into the block: each block turns on its own. In W's
//    own passes, pass k shifts the labels from place k on, so the blocks keep their places
//    counted from k; every block turns but the last, whose last record goes to place k.
//    So the blocks come out last first, each as it would alone. By induction over the
//    tree no gap matters: a series node comes out class by class from the highest, each
//    class in its items' order; a parallel node block by block, last first.
//
// 6. The turns each part receives (ascending). A ring of linked slots is turned step by
//    step: each step credits the part whose slot it passes, a full lap credits each part
//    once per slot, and a turn past half the ring walks back instead (a lap, less the
//    slots walked back over). When those steps would pass O(s log s), the ring is rebuilt
//    from the slots' insertion places instead (exchange_sort.cpp) and the head's way round
//    it unrolled to a number u, s per lap: a slot at place p, present from u to u', heads
//    the queue ceil((u' - p) / s) - ceil((u - p) / s) times, which a Fenwick tree over
//    the part's slots sums.
//
// Cost: the token sort, then O(s) or O(s log s) for each node with s texts below which
// texts tie: O(log n) per text for each such node above it. The tree is walked with a
// stack of its own, so the nesting of ties does not reach the call stack.
#include "strings/sorting/natural_exchange.h"

#include <algorithm>
#include <cstdint>

#include "strings/sorting/fenwick.h"
#include "strings/sorting/natural_tree.h"

namespace lindqar::exchange {
namespace {

using natural::Tree;
using natural::TreeKid;
using natural::TreeNode;

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// An item of the sequence a node is sorted on: its position in the token order, and its
// gap (3): the number of items after it, up to the node's next item or the end, that beat
// the node's texts.
struct Item {
  std::size_t pos;
  std::uint64_t gap;
};

// Makes `v` hold at least n elements; scratch grows to the largest node that needs it.
template <class T>
void Fit(std::vector<T>& v, std::size_t n) {
  if (v.size() < n) v.resize(n);
}

// Ascending: the sequence of each node, turned into the order it comes out in.
class Ascending {
 public:
  Ascending(const Tree& tree, std::size_t n) : tree_(tree), out_(n) {}

  std::vector<std::size_t> Run(std::vector<Item> items) {
    items_ = std::move(items);
    Emit(tree_.root, 0, items_.size());
    while (!frames_.empty()) {
      const Frame frame = frames_.back();
      frames_.pop_back();
      if (frame.post) {
        Interleave(frame);
      } else if (tree_.nodes[frame.node].parallel) {
        Parallel(frame);
      } else {
        Series(frame);
      }
    }
    return std::move(out_);
  }

 private:
  struct Frame {
    std::size_t node;
    std::size_t begin;
    std::size_t size;
    bool post;
    std::size_t pattern;
    std::size_t small;
  };

  // A child's items, at begin..begin+size of the buffers: written out at once when they
  // tie nowhere (a node's sequence holds all its texts, so that is its range), queued
  // otherwise.
  void Emit(const TreeKid& kid, std::size_t begin, std::size_t size) {
    if (!tree_.Ties(kid)) {
      for (std::size_t k = 0; k < size; ++k) out_[begin + k] = kid.lo + k;
    } else {
      frames_.push_back(Frame{kid.node, begin, size, false, 0, 0});
    }
  }

  // label_[j]: the child holding item j.
  void Label(const Frame& frame, const TreeNode& node) {
    Fit(label_, frame.size);
    Fit(labelAt_, node.hi - node.lo);
    Fit(scratch_, frame.size);
    const TreeKid* kids = &tree_.kids[node.firstKid];
    for (std::size_t k = 0; k < node.kidCount; ++k) {
      const std::size_t end = k + 1 < node.kidCount ? kids[k + 1].lo : node.hi;
      for (std::size_t pos = kids[k].lo; pos < end; ++pos) labelAt_[pos - node.lo] = k;
    }
    for (std::size_t j = 0; j < frame.size; ++j) {
      label_[j] = labelAt_[items_[frame.begin + j].pos - node.lo];
    }
  }

  // Series (2): each child on its own items, a lower child's items adding to the gaps.
  void Series(const Frame& frame) {
    const TreeNode& node = tree_.nodes[frame.node];
    const std::size_t m = node.kidCount;
    Label(frame, node);
    offset_.assign(m + 1, 0);
    for (std::size_t j = 0; j < frame.size; ++j) ++offset_[label_[j] + 1];
    for (std::size_t k = 0; k < m; ++k) offset_[k + 1] += offset_[k];
    lastAt_.assign(m, kNone);
    lastKey_.resize(m);
    counts_.Reset(m);
    std::uint64_t lowered = 0;
    for (std::size_t j = 0; j < frame.size; ++j) {
      const std::size_t k = label_[j];
      const Item& item = items_[frame.begin + j];
      const std::size_t at = offset_[k]++;
      scratch_[at] = Item{item.pos, 0};
      // Only children that tie inside need their gaps.
      if (tree_.Ties(tree_.kids[node.firstKid + k])) {
        const std::uint64_t key = lowered + static_cast<std::uint64_t>(counts_.Prefix(k));
        if (lastAt_[k] != kNone) scratch_[lastAt_[k]].gap = key - lastKey_[k];
        lastAt_[k] = at;
        lastKey_[k] = key;
      }
      counts_.Add(k, 1);
      lowered += item.gap;
    }
    for (std::size_t k = 0; k < m; ++k) {
      if (lastAt_[k] == kNone) continue;
      const std::uint64_t key = lowered + static_cast<std::uint64_t>(counts_.Prefix(k));
      scratch_[lastAt_[k]].gap = key - lastKey_[k];
    }
    std::copy(scratch_.data(), scratch_.data() + frame.size, items_.data() + frame.begin);
    std::size_t from = 0;
    for (std::size_t k = 0; k < m; ++k) {
      const std::size_t size = offset_[k] - from;
      if (size > 0) Emit(tree_.kids[node.firstKid + k], frame.begin + from, size);
      from = offset_[k];
    }
  }

  // Parallel (4): the queue of slots settles where each part's outputs go, and the turns
  // each part receives.
  void Parallel(const Frame& frame) {
    const TreeNode& node = tree_.nodes[frame.node];
    const std::size_t m = node.kidCount;
    const std::size_t s = frame.size;
    Label(frame, node);
    // The parts, the largest last, each in sequence order.
    sizes_.assign(m, 0);
    for (std::size_t j = 0; j < s; ++j) ++sizes_[label_[j]];
    std::size_t largest = 0;
    for (std::size_t k = 1; k < m; ++k) {
      if (sizes_[k] > sizes_[largest]) largest = k;
    }
    offset_.assign(m, 0);
    std::size_t small = 0;
    for (std::size_t k = 0; k < m; ++k) {
      if (k == largest) continue;
      offset_[k] = small;
      small += sizes_[k];
    }
    offset_[largest] = small;
    Fit(at_, s);
    Fit(queue_, s);
    fill_.assign(offset_.begin(), offset_.end());
    for (std::size_t j = 0; j < s; ++j) {
      at_[j] = fill_[label_[j]]++;
      scratch_[at_[j]] = Item{items_[frame.begin + j].pos, 0};
    }
    // Walking costs the steps of the turns (few where gaps are short, as they mostly are),
    // counting O(s log s) whatever they are: the cheaper runs.
    const Item* items = &items_[frame.begin];
    std::uint64_t steps = 0;
    for (std::size_t j = 0; j < s; ++j) {
      const std::uint64_t forward = items[j].gap % (j + 1);
      steps += std::min<std::uint64_t>(forward, j + 1 - forward);
    }
    std::uint64_t budget = 2 * s;
    for (std::size_t bits = s; bits > 0; bits /= 2) budget += 2 * s;
    bool gaps = false;
    for (std::size_t k = 0; k < m; ++k) {
      gaps = gaps || (sizes_[k] > 0 && tree_.Ties(tree_.kids[node.firstKid + k]));
    }
    if (steps <= budget) {
      Walk(frame, node, gaps);
    } else {
      Count(frame, node);
    }
    // Where each part's outputs go: the places of its slots in the final queue. The
    // largest part's are the places left over.
    const std::size_t pattern = pattern_.size();
    pattern_.resize(pattern + small);
    fill_.assign(offset_.begin(), offset_.end());
    for (std::size_t q = 0; q < s; ++q) {
      const std::size_t k = label_[queue_[q]];
      if (k != largest) pattern_[pattern + fill_[k]++] = q;
    }
    std::copy(scratch_.data(), scratch_.data() + s, items_.data() + frame.begin);
    frames_.push_back(Frame{frame.node, frame.begin, s, true, pattern, small});
    for (std::size_t k = 0; k < m; ++k) {
      if (sizes_[k] > 0) Emit(tree_.kids[node.firstKid + k], frame.begin + offset_[k], sizes_[k]);
    }
  }

  // The queue as a ring of linked slots, turned step by step (6): each step credits the
  // part whose slot it passes, a full lap each part once per slot, and a turn past half
  // the ring walks back instead (a lap, less the slots walked back over). With `gaps`
  // false no part needs its turns, and only the ring is kept.
  void Walk(const Frame& frame, const TreeNode& node, bool gaps) {
    const std::size_t s = frame.size;
    const std::size_t m = node.kidCount;
    Fit(next_, s);
    Fit(prev_, s);
    present_.assign(m, 0);
    hits_.assign(m, 0);
    lastAt_.assign(m, kNone);
    lastHits_.resize(m);
    lastLaps_.resize(m);
    std::int64_t laps = 0;
    std::size_t head = 0;
    for (std::size_t j = 0; j < s; ++j) {
      Join(j, head);
      const std::uint64_t count = j + 1;
      const std::uint64_t gap = items_[frame.begin + j].gap;
      const auto forward = static_cast<std::size_t>(gap % count);
      if (!gaps) {
        head = Turn(head, forward, j + 1);
        continue;
      }
      const std::size_t k = label_[j];
      Receive(k, laps);
      ++present_[k];
      lastAt_[k] = at_[j];
      lastHits_[k] = hits_[k];
      lastLaps_[k] = laps;
      laps += static_cast<std::int64_t>(gap / count);
      head = TurnCrediting(head, forward, j + 1, laps);
    }
    if (gaps) {
      for (std::size_t k = 0; k < m; ++k) Receive(k, laps);
    }
    for (std::size_t q = 0; q < s; ++q) {
      queue_[q] = head;
      head = next_[head];
    }
  }

  // Slot j joins the back of the queue: just before the head.
  void Join(std::size_t j, std::size_t head) {
    if (j == 0) {
      next_[0] = 0;
      prev_[0] = 0;
      return;
    }
    next_[j] = head;
    prev_[j] = prev_[head];
    next_[prev_[head]] = j;
    prev_[head] = j;
  }

  // The head after `forward` turns of a ring of `count` slots, walking the shorter way.
  std::size_t Turn(std::size_t head, std::size_t forward, std::size_t count) const {
    if (forward <= count - forward) {
      for (std::size_t step = 0; step < forward; ++step) head = next_[head];
    } else {
      for (std::size_t step = forward; step < count; ++step) head = prev_[head];
    }
    return head;
  }

  // The same, crediting each turn to the part whose slot heads the queue then.
  std::size_t TurnCrediting(std::size_t head, std::size_t forward, std::size_t count, std::int64_t& laps) {
    if (forward <= count - forward) {
      for (std::size_t step = 0; step < forward; ++step) {
        ++hits_[label_[head]];
        head = next_[head];
      }
    } else {
      ++laps;
      for (std::size_t step = forward; step < count; ++step) {
        head = prev_[head];
        --hits_[label_[head]];
      }
    }
    return head;
  }

  // The turns part k received since its last item joined: that item's gap.
  void Receive(std::size_t k, std::int64_t laps) {
    if (lastAt_[k] == kNone) return;
    const std::int64_t received = hits_[k] - lastHits_[k] + present_[k] * (laps - lastLaps_[k]);
    scratch_[lastAt_[k]].gap = static_cast<std::uint64_t>(received);
  }

  // The same in O(s log s) whatever the turns (6): the ring rebuilt from the places the
  // slots were inserted at, as exchange_sort.cpp does; then each part's turns, from the
  // head's way round the ring.
  void Count(const Frame& frame, const TreeNode& node) {
    const std::size_t s = frame.size;
    const Item* items = &items_[frame.begin];
    Fit(inserted_, s);
    Fit(ring_, s);
    Fit(place_, s);
    Fit(turnAt_, s);
    Fit(member_, s);
    for (std::size_t j = 0; j < s; ++j) member_[at_[j]] = j;
    std::size_t head = 0;
    for (std::size_t j = 0; j < s; ++j) {
      inserted_[j] = head;
      if (j > 0) ++head;
      head = (head + static_cast<std::size_t>(items[j].gap % (j + 1))) % (j + 1);
    }
    free_.Reset(s);
    free_.FillOnes();
    for (std::size_t j = s; j-- > 0;) {
      const std::size_t slot = free_.Kth(static_cast<std::ptrdiff_t>(inserted_[j]) + 1);
      ring_[slot] = j;
      place_[j] = slot;
      free_.Add(slot, -1);
    }
    for (std::size_t q = 0; q < s; ++q) queue_[q] = ring_[(head + q) % s];
    // The head's way round the ring, unrolled (a lap is s places): turnAt_[j] where it
    // stands when item j joins.
    const std::uint64_t ring = s;
    free_.Reset(s);
    std::size_t headPlace = place_[0];
    std::uint64_t unrolled = headPlace;
    for (std::size_t j = 0; j < s; ++j) {
      free_.Add(place_[j], 1);
      turnAt_[j] = unrolled;
      const std::uint64_t present = j + 1;
      const std::uint64_t turns = items[j].gap;
      unrolled += turns / present * ring;
      const std::uint64_t rest = turns % present;
      if (rest != 0) {
        const auto rank = static_cast<std::uint64_t>(free_.Prefix(headPlace));
        const std::ptrdiff_t target = static_cast<std::ptrdiff_t>((rank + rest) % present) + 1;
        const std::size_t next = free_.Kth(target);
        unrolled += (next + s - headPlace) % s;
        headPlace = next;
      }
    }
    const std::uint64_t end = unrolled;
    // A slot at place p present from u to u' heads the queue ceil((u' - p) / s) -
    // ceil((u - p) / s) times; summed over a part's present slots at u = q s + r, the
    // ceiling is q for each, plus one for each slot placed below r.
    free_.Reset(s);
    for (std::size_t k = 0; k < node.kidCount; ++k) {
      const std::size_t size = sizes_[k];
      if (size == 0 || !tree_.Ties(tree_.kids[node.firstKid + k])) continue;
      const std::size_t* members = &member_[offset_[k]];
      auto passed = [&](std::uint64_t u, std::uint64_t present) {
        const auto below = static_cast<std::size_t>(u % ring);
        return present * (u / ring) + static_cast<std::uint64_t>(free_.Prefix(below));
      };
      for (std::size_t t = 0; t < size; ++t) {
        const std::size_t j = members[t];
        free_.Add(place_[j], 1);
        const std::uint64_t to = t + 1 < size ? turnAt_[members[t + 1]] : end;
        scratch_[offset_[k] + t].gap = passed(to, t + 1) - passed(turnAt_[j], t + 1);
      }
      for (std::size_t t = 0; t < size; ++t) free_.Add(place_[members[t]], -1);
    }
  }

  // After the parts are sorted: their outputs in the order of the final queue.
  void Interleave(const Frame& frame) {
    std::size_t* out = &out_[frame.begin];
    for (std::size_t q = 0; q < frame.size; ++q) scratch_[q].pos = kNone;
    const std::size_t* places = &pattern_[frame.pattern];
    for (std::size_t i = 0; i < frame.small; ++i) scratch_[places[i]].pos = out[i];
    std::size_t next = frame.small;
    for (std::size_t q = 0; q < frame.size; ++q) {
      if (scratch_[q].pos == kNone) scratch_[q].pos = out[next++];
    }
    for (std::size_t q = 0; q < frame.size; ++q) out[q] = scratch_[q].pos;
    pattern_.resize(frame.pattern);
  }

  const Tree& tree_;
  std::vector<Item> items_;
  std::vector<Item> scratch_;
  std::vector<std::size_t> out_;
  std::vector<std::size_t> label_;
  std::vector<std::size_t> labelAt_;
  std::vector<std::size_t> at_;
  std::vector<std::size_t> member_;
  std::vector<std::size_t> queue_;
  std::vector<std::size_t> next_;
  std::vector<std::size_t> prev_;
  std::vector<std::size_t> inserted_;
  std::vector<std::size_t> ring_;
  std::vector<std::size_t> place_;
  std::vector<std::uint64_t> turnAt_;
  std::vector<std::size_t> offset_;
  std::vector<std::size_t> fill_;
  std::vector<std::size_t> sizes_;
  std::vector<std::size_t> lastAt_;
  std::vector<std::uint64_t> lastKey_;
  std::vector<std::int64_t> present_;
  std::vector<std::int64_t> hits_;
  std::vector<std::int64_t> lastHits_;
  std::vector<std::int64_t> lastLaps_;
  std::vector<std::size_t> pattern_;
  Fenwick counts_;
  Fenwick free_;
  std::vector<Frame> frames_;
};

// Descending (5): the order follows from the items' order alone, rearranged in place.
class Descending {
 public:
  Descending(const Tree& tree, std::size_t n) : tree_(tree), scratch_(n), label_(n), order_(n) {}

  std::vector<std::size_t> Run(std::vector<std::size_t> items) {
    items_ = std::move(items);
    Emit(tree_.root, 0, items_.size());
    while (!frames_.empty()) {
      const Frame frame = frames_.back();
      frames_.pop_back();
      const TreeNode& node = tree_.nodes[frame.node];
      std::size_t* items = &items_[frame.begin];
      for (std::size_t j = 0; j < frame.size; ++j) label_[j] = tree_.KidOf(node, items[j]);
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

  void Emit(const TreeKid& kid, std::size_t begin, std::size_t size) {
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
    std::size_t* labels = order_.data();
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
      for (std::size_t j = 0; j < s; ++j) labels[j] = j;
      std::sort(labels, labels + s, [this](std::size_t x, std::size_t y) {
        return label_[x] != label_[y] ? label_[x] > label_[y] : x < y;
      });
      for (std::size_t j = 0; j < s; ++j) {
        scratch_[j] = items[labels[j]];
        labels[j] = label_[labels[j]];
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
      blocks_.push_back(Frame{label_[j], at, end - j});
      j = end;
    }
    std::copy(scratch_.data(), scratch_.data() + frame.size, items);
    for (const Frame& block : blocks_) {
      Emit(tree_.kids[node.firstKid + block.node], frame.begin + block.begin, block.size);
    }
  }

  const Tree& tree_;
  std::vector<std::size_t> items_;
  std::vector<std::size_t> scratch_;
  std::vector<std::size_t> label_;
  std::vector<std::size_t> order_;
  std::vector<std::size_t> offset_;
  std::vector<Frame> blocks_;
  std::vector<Frame> frames_;
};

}  // namespace

std::vector<std::size_t> SortNatural(sortkey::Entries entries, bool ascending) {
  Tree tree = natural::BuildTree(std::move(entries));
  std::vector<std::size_t> order = std::move(tree.order);
  // Without two different texts that tie, A orders the list as the token order does, and
  // that order is the sort's result.
  if (!tree.ties) {
    if (!ascending) std::reverse(order.begin(), order.end());
    return order;
  }
  const std::size_t n = order.size();
  std::vector<std::size_t> rank(n);
  for (std::size_t k = 0; k < n; ++k) rank[order[k]] = k;
  std::vector<std::size_t> result;
  if (ascending) {
    std::vector<Item> items(n);
    for (std::size_t i = 0; i < n; ++i) items[i] = Item{rank[i], 0};
    result = Ascending(tree, n).Run(std::move(items));
  } else {
    result = Descending(tree, n).Run(std::move(rank));
  }
  for (std::size_t& pos : result) pos = order[pos];
  return result;
}

}  // namespace lindqar::exchange
