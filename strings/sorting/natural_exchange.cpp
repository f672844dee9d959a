// SPDX-License-Identifier: MIT
// The exchange sort under natural comparison A, without running its O(n^2) passes. The
// derivation, with a worked example, is docs/natural-exchange-sort.md; the code relies on
// these of its facts (section numbers of the note):
//
//  §1 A's order is a tree over the token order (natural_tree.h): series nodes, whose
//     children are each below the next, and parallel nodes, whose children all tie.
//  §2 Where a set of items beats the rest (ascending, the lower children of a series node;
//     descending, the higher), its items move as in the sort of their subsequence alone.
//  §3 A node's items come out in an order that depends only on their order in the list
//     and, after each, the number of items that beat them before the next (its gap): they
//     form a queue that each item joins at the back and each beating item turns by one.
//  §4 Ascending, a parallel node's parts move as labels of that queue: each part comes out
//     as it would alone, with the turns its label received as its gaps, on the places its
//     labels hold in the final queue.
//  §5 Descending, no gap matters: a series node comes out class by class from the highest,
//     a parallel node block by block (runs of one part's items), last block first
//     (natural_descending.h).
//  §6 The turns each part receives are counted by walking a linked ring when the walk is
//     short, and otherwise from the ring rebuilt from its insertion places (turned_queue.h).
//  §8 Ascending, a chain of nodes that each hand nearly all their texts to one child is
//     walked at the cost of the texts that part from it (natural_chain.h).
//
// Cost: the token sort, then O(s) or O(s log s) for each node with s texts below which
// texts tie, less on chains. The tree is walked with a stack of its own, so the nesting of
// ties does not reach the call stack.
#include "strings/sorting/natural_exchange.h"

#include <algorithm>
#include <cstdint>

#include "platform/large_pages.h"
#include "strings/sorting/fenwick.h"
#include "strings/sorting/natural_chain.h"
#include "strings/sorting/natural_descending.h"
#include "strings/sorting/natural_labels.h"
#include "strings/sorting/natural_tree.h"
#include "strings/sorting/turned_queue.h"

namespace lindqar::exchange {
namespace {

using natural::Tree;
using natural::TreeKid;
using natural::TreeNode;

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The child of a node that holds each of its items: label k for its k-th child.
class Labels {
 public:
  void Assign(const Tree& tree, const TreeNode& node, const Item* items, std::size_t s) {
    Fit(labels_, s);
    if (node.kidCount <= kFewKids) {
      LabelAmongFew(
          tree, node, [items](std::size_t j) { return items[j].pos; }, s, labels_.data());
      return;
    }
    Fit(ofPos_, node.hi - node.lo);
    const TreeKid* kids = &tree.kids[node.firstKid];
    for (std::size_t k = 0; k < node.kidCount; ++k) {
      for (std::size_t pos = kids[k].lo; pos < tree.KidEnd(node, k); ++pos) ofPos_[pos - node.lo] = k;
    }
    for (std::size_t j = 0; j < s; ++j) labels_[j] = ofPos_[items[j].pos - node.lo];
  }
  const std::size_t* Data() const { return labels_.data(); }

 private:
  platform::LargeVector<std::size_t> ofPos_;
  platform::LargeVector<std::size_t> labels_;
};

// A series node (§2): each child is sorted on its own items, and the items of the lower
// children add to the gaps of the higher ones.
class SeriesGaps {
 public:
  // Writes the items to `grouped`, child by child, each child's in order and with its gaps;
  // End(k) is then the end of child k's group.
  void Split(const Tree& tree, const TreeNode& node, const Item* items, const std::size_t* labels, std::size_t s,
             Item* grouped) {
    const std::size_t m = node.kidCount;
    end_.assign(m + 1, 0);
    for (std::size_t j = 0; j < s; ++j) ++end_[labels[j] + 1];
    for (std::size_t k = 0; k < m; ++k) end_[k + 1] += end_[k];
    lastAt_.assign(m, kNone);
    lastKey_.resize(m);
    lower_.Reset(m);
    // An item's key: the beating items so far, those of lower children among them.
    std::uint64_t beaten = 0;
    for (std::size_t j = 0; j < s; ++j) {
      const std::size_t k = labels[j];
      const std::size_t at = end_[k]++;
      grouped[at] = Item{items[j].pos, 0};
      // Only children that tie inside need their gaps.
      if (tree.Ties(tree.kids[node.firstKid + k])) {
        const std::uint64_t key = beaten + static_cast<std::uint64_t>(lower_.Prefix(k));
        if (lastAt_[k] != kNone) grouped[lastAt_[k]].gap = key - lastKey_[k];
        lastAt_[k] = at;
        lastKey_[k] = key;
      }
      lower_.Add(k, 1);
      beaten += items[j].gap;
    }
    for (std::size_t k = 0; k < m; ++k) {
      if (lastAt_[k] == kNone) continue;
      const std::uint64_t key = beaten + static_cast<std::uint64_t>(lower_.Prefix(k));
      grouped[lastAt_[k]].gap = key - lastKey_[k];
    }
  }
  std::size_t End(std::size_t k) const { return end_[k]; }

 private:
  platform::LargeVector<std::size_t> end_;
  platform::LargeVector<std::size_t> lastAt_;
  platform::LargeVector<std::uint64_t> lastKey_;
  Fenwick lower_;
};

// The parts of a parallel node's items, grouped: each part's items in order, the largest
// part last (its outputs take the places the others leave, §4).
class Parts {
 public:
  void Group(const std::size_t* labels, std::size_t s, std::size_t m) {
    size_.assign(m, 0);
    for (std::size_t j = 0; j < s; ++j) ++size_[labels[j]];
    largest_ = 0;
    for (std::size_t k = 1; k < m; ++k) {
      if (size_[k] > size_[largest_]) largest_ = k;
    }
    offset_.assign(m, 0);
    small_ = 0;
    for (std::size_t k = 0; k < m; ++k) {
      if (k == largest_) continue;
      offset_[k] = small_;
      small_ += size_[k];
    }
    offset_[largest_] = small_;
    Fit(at_, s);
    fill_.assign(offset_.begin(), offset_.end());
    for (std::size_t j = 0; j < s; ++j) at_[j] = fill_[labels[j]]++;
  }
  std::size_t Count() const { return size_.size(); }
  std::size_t Size(std::size_t k) const { return size_[k]; }
  std::size_t Offset(std::size_t k) const { return offset_[k]; }
  std::size_t Largest() const { return largest_; }
  // The items of every part but the largest.
  std::size_t Small() const { return small_; }
  // Where item j is in the grouped order.
  std::size_t At(std::size_t j) const { return at_[j]; }

 private:
  platform::LargeVector<std::size_t> size_;
  platform::LargeVector<std::size_t> offset_;
  platform::LargeVector<std::size_t> at_;
  platform::LargeVector<std::size_t> fill_;
  std::size_t largest_ = 0;
  std::size_t small_ = 0;
};

// The queue of a parallel node as a ring of linked slots, turned step by step (§6): each
// step credits the part whose slot it passes, a full lap each part once per slot, and a
// turn past half the ring walks back instead (a lap, less the slots walked back over).
class RingWalk {
 public:
  // Turns the queue of the `s` items; queue[q] is then the item at place q of the final
  // queue. With `credit`, each item's received turns go to grouped[parts.At(j)].gap.
  void Run(const Item* items, const std::size_t* labels, const Parts& parts, std::size_t s, bool credit, Item* grouped,
           std::size_t* queue) {
    const std::size_t m = parts.Count();
    labels_ = labels;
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
      const std::uint64_t gap = items[j].gap;
      // Most gaps are shorter than the queue: no division for them.
      const auto forward = static_cast<std::size_t>(gap < count ? gap : gap % count);
      if (!credit) {
        head = Turn(head, forward, j + 1);
        continue;
      }
      const std::size_t k = labels[j];
      Receive(k, laps, grouped);
      ++present_[k];
      lastAt_[k] = parts.At(j);
      lastHits_[k] = hits_[k];
      lastLaps_[k] = laps;
      if (gap >= count) laps += static_cast<std::int64_t>(gap / count);
      head = TurnCrediting(head, forward, j + 1, laps);
    }
    if (credit) {
      for (std::size_t k = 0; k < m; ++k) Receive(k, laps, grouped);
    }
    for (std::size_t q = 0; q < s; ++q) {
      queue[q] = head;
      head = next_[head];
    }
  }

 private:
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
        ++hits_[labels_[head]];
        head = next_[head];
      }
    } else {
      ++laps;
      for (std::size_t step = forward; step < count; ++step) {
        head = prev_[head];
        --hits_[labels_[head]];
      }
    }
    return head;
  }

  // The turns part k received since its last item joined: that item's gap.
  void Receive(std::size_t k, std::int64_t laps, Item* grouped) const {
    if (lastAt_[k] == kNone) return;
    const std::int64_t received = hits_[k] - lastHits_[k] + present_[k] * (laps - lastLaps_[k]);
    grouped[lastAt_[k]].gap = static_cast<std::uint64_t>(received);
  }

  const std::size_t* labels_ = nullptr;
  platform::LargeVector<std::size_t> next_;
  platform::LargeVector<std::size_t> prev_;
  platform::LargeVector<std::int64_t> present_;
  platform::LargeVector<std::int64_t> hits_;
  platform::LargeVector<std::size_t> lastAt_;
  platform::LargeVector<std::int64_t> lastHits_;
  platform::LargeVector<std::int64_t> lastLaps_;
};

// The same as RingWalk in O(s log s) whatever the turns (§6): the ring rebuilt from the
// places its slots were inserted at, then each part's turns from the head's way round it,
// unrolled to a number u (s per lap). A slot at place p present from u to u' heads the
// queue ceil((u' - p) / s) - ceil((u - p) / s) times.
class RingCount {
 public:
  void Run(const Tree& tree, const TreeNode& node, const Item* items, const Parts& parts, std::size_t s, Item* grouped,
           std::size_t* queue) {
    ring_.Build(s, [items](std::size_t j) { return items[j].gap; });
    for (std::size_t q = 0; q < s; ++q) queue[q] = ring_.At(q);
    Unroll(items, s);
    // Summed over a part's present slots at u = q s + r, the ceiling is q for each, plus
    // one for each slot placed below r.
    Fit(member_, s);
    for (std::size_t j = 0; j < s; ++j) member_[parts.At(j)] = j;
    slots_.Reset(s);
    const std::uint64_t lap = s;
    const auto passed = [this, lap](std::uint64_t u, std::uint64_t present) {
      const auto below = static_cast<std::size_t>(u % lap);
      return present * (u / lap) + static_cast<std::uint64_t>(slots_.Prefix(below));
    };
    for (std::size_t k = 0; k < parts.Count(); ++k) {
      const std::size_t size = parts.Size(k);
      if (size == 0 || !tree.Ties(tree.kids[node.firstKid + k])) continue;
      const std::size_t* members = &member_[parts.Offset(k)];
      for (std::size_t t = 0; t < size; ++t) {
        const std::size_t j = members[t];
        slots_.Add(ring_.SlotOf(j), 1);
        const std::uint64_t to = t + 1 < size ? turnAt_[members[t + 1]] : end_;
        grouped[parts.Offset(k) + t].gap = passed(to, t + 1) - passed(turnAt_[j], t + 1);
      }
      for (std::size_t t = 0; t < size; ++t) slots_.Add(ring_.SlotOf(members[t]), -1);
    }
  }

 private:
  // The head's way round the ring, unrolled: turnAt_[j] where it stands when item j joins,
  // end_ where it ends.
  void Unroll(const Item* items, std::size_t s) {
    Fit(turnAt_, s);
    const std::uint64_t lap = s;
    slots_.Reset(s);
    std::size_t headSlot = ring_.SlotOf(0);
    std::uint64_t unrolled = headSlot;
    for (std::size_t j = 0; j < s; ++j) {
      slots_.Add(ring_.SlotOf(j), 1);
      turnAt_[j] = unrolled;
      const std::uint64_t present = j + 1;
      const std::uint64_t turns = items[j].gap;
      unrolled += turns / present * lap;
      const std::uint64_t rest = turns % present;
      if (rest != 0) {
        const auto rank = static_cast<std::uint64_t>(slots_.Prefix(headSlot));
        const std::ptrdiff_t target = static_cast<std::ptrdiff_t>((rank + rest) % present) + 1;
        const std::size_t next = slots_.Kth(target);
        unrolled += (next + s - headSlot) % s;
        headSlot = next;
      }
    }
    end_ = unrolled;
  }

  TurnedQueue ring_;
  platform::LargeVector<std::uint64_t> turnAt_;
  std::uint64_t end_ = 0;
  // member_[t]: the item at place t of the grouped order.
  platform::LargeVector<std::size_t> member_;
  // The slots present, by their place in the ring.
  Fenwick slots_;
};

// Where the parts' outputs of each pending parallel node go (§4): saved when the node is
// split, applied once its parts are sorted. Nodes nest, so the places are a stack.
class Interleaving {
 public:
  // Saves the places of the final queue that the outputs of each part but the largest
  // take, part by part; returns the mark to apply them by.
  std::size_t Save(const std::size_t* queue, const std::size_t* labels, const Parts& parts, std::size_t s) {
    const std::size_t mark = places_.size();
    places_.resize(mark + parts.Small());
    fill_.resize(parts.Count());
    for (std::size_t k = 0; k < parts.Count(); ++k) fill_[k] = parts.Offset(k);
    for (std::size_t q = 0; q < s; ++q) {
      const std::size_t k = labels[queue[q]];
      if (k != parts.Largest()) places_[mark + fill_[k]++] = q;
    }
    return mark;
  }

  // out[0..s-1] holds the sorted parts, grouped, the largest's `small` on: rearranges them
  // into the final queue's order, and drops the places saved at `mark`.
  void Apply(std::size_t mark, std::size_t small, std::size_t s, std::size_t* out) {
    Fit(merged_, s);
    std::fill(merged_.begin(), merged_.begin() + static_cast<std::ptrdiff_t>(s), kNone);
    for (std::size_t i = 0; i < small; ++i) merged_[places_[mark + i]] = out[i];
    std::size_t next = small;
    for (std::size_t q = 0; q < s; ++q) {
      if (merged_[q] == kNone) merged_[q] = out[next++];
    }
    std::copy(merged_.begin(), merged_.begin() + static_cast<std::ptrdiff_t>(s), out);
    places_.resize(mark);
  }

 private:
  platform::LargeVector<std::size_t> places_;
  platform::LargeVector<std::size_t> fill_;
  platform::LargeVector<std::size_t> merged_;
};

// Ascending: the sequence of each node, turned into the order it comes out in.
class Ascending {
 public:
  Ascending(const Tree& tree, std::size_t n, TurnCounting counting)
      : tree_(tree), counting_(counting), grouped_(n), out_(n) {}

  std::vector<std::size_t> Run(std::vector<Item> items) {
    items_ = std::move(items);
    Emit(tree_.root, 0, items_.size(), out_.data());
    while (!frames_.empty()) {
      const Frame frame = frames_.back();
      frames_.pop_back();
      switch (frame.step) {
        case Step::Interleave: interleaving_.Apply(frame.mark, frame.small, frame.size, frame.out + frame.begin); break;
        case Step::Scatter: Scatter(frame); break;
        case Step::Sort: Sort(frame); break;
      }
    }
    return std::move(out_);
  }

 private:
  // What a frame stands for: a node's items to sort; a parallel node whose parts are
  // sorted and whose outputs are to be interleaved; or the outputs of a child a chain
  // left, to be moved to the places saved for them.
  enum class Step { Sort, Interleave, Scatter };

  struct Frame {
    std::size_t node;
    std::size_t begin;
    std::size_t size;
    Step step;
    std::size_t mark;   // Interleave, Scatter: the places saved for it
    std::size_t small;  // Interleave: the outputs of every part but the largest; Scatter: the chain's begin
    // Where the outputs go: out_, or spilled_ for the children a chain leaves.
    std::size_t* out;
  };

  // A child's items, at begin..begin+size of the buffers: written out at once when they
  // tie nowhere (a node's sequence holds all its texts, so that is its range), queued
  // otherwise.
  void Emit(const TreeKid& kid, std::size_t begin, std::size_t size, std::size_t* out) {
    if (!tree_.Ties(kid)) {
      for (std::size_t k = 0; k < size; ++k) out[begin + k] = kid.lo + k;
    } else {
      frames_.push_back(Frame{kid.node, begin, size, Step::Sort, 0, 0, out});
    }
  }

  // A node whose largest child holds nearly all its texts is walked down as a chain; the
  // children the chain leaves are sorted node by node on their own (never as chains: their
  // outputs are spilled already) and moved to their places.
  void Sort(const Frame& frame) {
    const TreeNode& node = tree_.nodes[frame.node];
    if (frame.out == out_.data()) {
      const std::size_t heavy = Chain::Heaviest(tree_, node);
      const TreeKid& kid = tree_.kids[node.firstKid + heavy];
      if (Chain::Worth(frame.size, frame.size - (tree_.KidEnd(node, heavy) - kid.lo))) {
        RunChain(frame);
        return;
      }
    }
    if (node.parallel) {
      Parallel(frame);
    } else {
      Series(frame);
    }
  }

  void RunChain(const Frame& frame) {
    Fit(spilled_, out_.size());
    spills_.clear();
    chain_.Run(tree_, frame.node, &items_[frame.begin], frame.size, &out_[frame.begin], &places_, &spills_);
    for (const Spill& spill : spills_) {
      const std::size_t begin = frame.begin + spill.begin;
      frames_.push_back(Frame{0, begin, spill.size, Step::Scatter, spill.mark, frame.begin, nullptr});
      Emit(spill.kid, begin, spill.size, spilled_.data());
    }
  }

  void Scatter(const Frame& frame) {
    for (std::size_t j = 0; j < frame.size; ++j)
      out_[frame.small + places_[frame.mark + j]] = spilled_[frame.begin + j];
    places_.resize(frame.mark);
  }

  void Series(const Frame& frame) {
    const TreeNode& node = tree_.nodes[frame.node];
    Item* items = &items_[frame.begin];
    labels_.Assign(tree_, node, items, frame.size);
    series_.Split(tree_, node, items, labels_.Data(), frame.size, grouped_.data());
    std::copy(grouped_.data(), grouped_.data() + frame.size, items);
    std::size_t from = 0;
    for (std::size_t k = 0; k < node.kidCount; ++k) {
      const std::size_t end = series_.End(k);
      if (end > from) Emit(tree_.kids[node.firstKid + k], frame.begin + from, end - from, frame.out);
      from = end;
    }
  }

  // Parallel (§4): the queue settles where each part's outputs go, and the turns each part
  // receives.
  void Parallel(const Frame& frame) {
    const TreeNode& node = tree_.nodes[frame.node];
    const std::size_t s = frame.size;
    Item* items = &items_[frame.begin];
    labels_.Assign(tree_, node, items, s);
    parts_.Group(labels_.Data(), s, node.kidCount);
    for (std::size_t j = 0; j < s; ++j) grouped_[parts_.At(j)] = Item{items[j].pos, 0};
    bool credit = false;
    for (std::size_t k = 0; k < node.kidCount; ++k) {
      credit = credit || (parts_.Size(k) > 0 && tree_.Ties(tree_.kids[node.firstKid + k]));
    }
    Fit(queue_, s);
    if (WalkIsShort(items, s)) {
      walk_.Run(items, labels_.Data(), parts_, s, credit, grouped_.data(), queue_.data());
    } else {
      count_.Run(tree_, node, items, parts_, s, grouped_.data(), queue_.data());
    }
    const std::size_t mark = interleaving_.Save(queue_.data(), labels_.Data(), parts_, s);
    std::copy(grouped_.data(), grouped_.data() + s, items);
    frames_.push_back(Frame{frame.node, frame.begin, s, Step::Interleave, mark, parts_.Small(), frame.out});
    for (std::size_t k = 0; k < node.kidCount; ++k) {
      if (parts_.Size(k) > 0) {
        Emit(tree_.kids[node.firstKid + k], frame.begin + parts_.Offset(k), parts_.Size(k), frame.out);
      }
    }
  }

  // Walking costs the steps of the turns (few where gaps are short, as they mostly are),
  // one load each; counting costs several Fenwick operations of log s steps for each item,
  // whatever the turns: whether the walk is the cheaper.
  bool WalkIsShort(const Item* items, std::size_t s) const {
    if (counting_ == TurnCounting::RebuiltRing) return false;
    std::uint64_t steps = 0;
    for (std::size_t j = 0; j < s; ++j) {
      const std::uint64_t gap = items[j].gap;
      const std::uint64_t forward = gap <= j ? gap : gap % (j + 1);
      steps += std::min<std::uint64_t>(forward, j + 1 - forward);
    }
    std::uint64_t budget = 2 * s;
    for (std::size_t bits = s; bits > 0; bits /= 2) budget += 8 * s;
    return steps <= budget;
  }

  const Tree& tree_;
  const TurnCounting counting_;
  std::vector<Item> items_;
  platform::LargeVector<Item> grouped_;
  std::vector<std::size_t> out_;
  // The outputs of the children chains leave, before they move to their places.
  platform::LargeVector<std::size_t> spilled_;
  platform::LargeVector<std::size_t> queue_;
  platform::LargeVector<Frame> frames_;
  Chain chain_;
  std::vector<Spill> spills_;
  // The places of out_ the spilled outputs go to, each chain's relative to its begin.
  std::vector<std::size_t> places_;
  Labels labels_;
  SeriesGaps series_;
  Parts parts_;
  RingWalk walk_;
  RingCount count_;
  Interleaving interleaving_;
};

}  // namespace

std::vector<std::size_t> SortNatural(sortkey::Entries entries, bool ascending, TurnCounting counting) {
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
    result = Ascending(tree, n, counting).Run(std::move(items));
  } else {
    result = SortDescending(tree, std::move(rank));
  }
  for (std::size_t& pos : result) pos = order[pos];
  return result;
}

}  // namespace lindqar::exchange
