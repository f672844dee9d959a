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
//  §6 The turns each part receives are counted by turning the queue step by step when the
//     walk is short, and otherwise from the ring rebuilt from its insertion places
//     (turned_queue.h).
//  §8 Ascending, a chain of nodes that each hand nearly all their texts to one child is
//     walked at the cost of the texts that part from it (natural_chain.h).
//
// Cost: the token sort, then O(s) or O(s log s) for each node with s texts below which
// texts tie, less on chains. The tree is walked with a stack of its own, so the nesting of
// ties does not reach the call stack.
#include "strings/sorting/natural_exchange.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

// The child of a node that holds each of its items: label k for its k-th child. A node of
// few children labels them with bytes, which its passes read several times.
class Labels {
 public:
  void Assign(const Tree& tree, const TreeNode& node, const Item* items, std::size_t s) {
    const auto posOf = [items](std::size_t j) { return items[j].pos; };
    if (node.kidCount <= kFewKids) {
      Fit(few_, s);
      LabelAmongFew(tree, node, posOf, s, few_.data());
      return;
    }
    Fit(labels_, s);
    Fit(ofPos_, node.hi - node.lo);
    const TreeKid* kids = &tree.kids[node.firstKid];
    for (std::size_t k = 0; k < node.kidCount; ++k) {
      for (std::size_t pos = kids[k].lo; pos < tree.KidEnd(node, k); ++pos) ofPos_[pos - node.lo] = k;
    }
    for (std::size_t j = 0; j < s; ++j) labels_[j] = ofPos_[items[j].pos - node.lo];
  }
  // The labels of the last node assigned, as bytes if it has few children.
  const std::uint8_t* Few() const { return few_.data(); }
  const std::size_t* Many() const { return labels_.data(); }

 private:
  platform::LargeVector<std::size_t> ofPos_;
  platform::LargeVector<std::size_t> labels_;
  platform::LargeVector<std::uint8_t> few_;
};

// All ones if a is b (or below b), else zero, for values below half the range: masks by
// arithmetic where a comparison of labels led the compiler to branch on the label, which
// goes either way at random.
constexpr unsigned kTopBit = sizeof(std::size_t) * 8 - 1;
inline std::size_t OnesIfEqual(std::size_t a, std::size_t b) { return std::size_t{0} - (((a ^ b) - 1) >> kTopBit); }
inline std::size_t OnesIfBelow(std::size_t a, std::size_t b) { return std::size_t{0} - ((a - b) >> kTopBit); }

// A series node (§2): each child is sorted on its own items, and the items of the lower
// children add to the gaps of the higher ones.
class SeriesGaps {
 public:
  // Writes the items to `grouped`, child by child, each child's in order and with its gaps;
  // End(k) is then the end of child k's group. A node of two to four children finds each
  // item's child as it goes; others label their items first.
  void Split(const Tree& tree, const TreeNode& node, const Item* items, Labels& labels, std::size_t s, Item* grouped) {
    const std::size_t m = node.kidCount;
    // A node is sorted on all its texts, so each child's group is as long as its range.
    end_.resize(m + 1);
    for (std::size_t k = 0; k < m; ++k) end_[k] = tree.kids[node.firstKid + k].lo - node.lo;
    end_[m] = s;
    switch (m) {
      case 2: WriteFew<2>(tree, node, items, s, grouped); return;
      case 3: WriteFew<3>(tree, node, items, s, grouped); return;
      case 4: WriteFew<4>(tree, node, items, s, grouped); return;
      default: break;
    }
    labels.Assign(tree, node, items, s);
    if (m <= kFewKids) {
      const std::uint8_t* few = labels.Few();
      FewBelow lower;
      Write(
          tree, node, items, [few](std::size_t j) { return std::size_t{few[j]}; }, s, lower, grouped);
    } else {
      const std::size_t* many = labels.Many();
      lower_.Reset(m);
      Write(
          tree, node, items, [many](std::size_t j) { return many[j]; }, s, lower_, grouped);
    }
  }
  std::size_t End(std::size_t k) const { return end_[k]; }

 private:
  // Write for a node of M children in two passes. The first puts each item in its child's
  // group with its key, the beating items so far and the items so far of lower children;
  // the per-child counts stay in registers, each raised by a mask of the label, so that no
  // value of one item waits for a select of the last, and nothing branches on the label.
  // The second turns the keys of each child that ties into gaps, the next key less its own.
  template <std::size_t M>
  void WriteFew(const Tree& tree, const TreeNode& node, const Item* items, std::size_t s, Item* grouped) {
    std::size_t start[M];
    std::size_t count[M];
    // Where each child's positions begin: an item's child is the number of them at or
    // below its position, less one.
    std::size_t kidLo[M];
    for (std::size_t k = 0; k < M; ++k) {
      start[k] = end_[k];
      count[k] = 0;
      kidLo[k] = tree.kids[node.firstKid + k].lo;
    }
    std::uint64_t beaten = 0;
    for (std::size_t j = 0; j < s; ++j) {
      std::size_t k = 0;
      for (std::size_t i = 1; i < M; ++i) k += items[j].pos >= kidLo[i] ? 1 : 0;
      std::size_t at = 0;
      std::size_t lower = 0;
      for (std::size_t i = 0; i < M; ++i) {
        at |= (start[i] + count[i]) & OnesIfEqual(k, i);
        lower += count[i] & OnesIfBelow(i, k);
      }
      grouped[at] = Item{items[j].pos, beaten + lower};
      // Less all ones: one more.
      for (std::size_t i = 0; i < M; ++i) count[i] -= OnesIfEqual(k, i);
      beaten += items[j].gap;
    }
    std::uint64_t lower = 0;
    for (std::size_t k = 0; k < M; ++k) {
      end_[k] = start[k] + count[k];
      if (count[k] > 0 && tree.Ties(tree.kids[node.firstKid + k])) {
        Item* group = grouped + start[k];
        for (std::size_t t = 0; t + 1 < count[k]; ++t) group[t].gap = group[t + 1].gap - group[t].gap;
        group[count[k] - 1].gap = beaten + lower - group[count[k] - 1].gap;
      }
      lower += count[k];
    }
  }

  // The items so far of the children below each, for a node of few children.
  struct FewBelow {
    std::size_t below[kFewKids] = {};
    std::size_t Prefix(std::size_t k) const { return below[k]; }
    void Add(std::size_t k, std::ptrdiff_t /*one*/) {
      for (std::size_t above = k + 1; above < kFewKids; ++above) ++below[above];
    }
  };

  template <class LabelOf, class Lower>
  void Write(const Tree& tree, const TreeNode& node, const Item* items, LabelOf labelOf, std::size_t s, Lower& lower,
             Item* grouped) {
    const std::size_t m = node.kidCount;
    lastAt_.assign(m, kNone);
    lastKey_.resize(m);
    // Only children that tie inside need their gaps.
    tied_.resize(m);
    for (std::size_t k = 0; k < m; ++k) tied_[k] = tree.Ties(tree.kids[node.firstKid + k]) ? 1 : 0;
    std::size_t* end = end_.data();
    std::size_t* lastAt = lastAt_.data();
    std::uint64_t* lastKey = lastKey_.data();
    const unsigned char* tied = tied_.data();
    // An item's key: the beating items so far, those of lower children among them.
    std::uint64_t beaten = 0;
    for (std::size_t j = 0; j < s; ++j) {
      const std::size_t k = labelOf(j);
      const std::size_t at = end[k]++;
      grouped[at] = Item{items[j].pos, 0};
      if (tied[k] != 0) {
        const std::uint64_t key = beaten + static_cast<std::uint64_t>(lower.Prefix(k));
        if (lastAt[k] != kNone) grouped[lastAt[k]].gap = key - lastKey[k];
        lastAt[k] = at;
        lastKey[k] = key;
      }
      lower.Add(k, 1);
      beaten += items[j].gap;
    }
    for (std::size_t k = 0; k < m; ++k) {
      if (lastAt[k] == kNone) continue;
      const std::uint64_t key = beaten + static_cast<std::uint64_t>(lower.Prefix(k));
      grouped[lastAt[k]].gap = key - lastKey[k];
    }
  }

  platform::LargeVector<std::size_t> end_;
  platform::LargeVector<std::size_t> lastAt_;
  platform::LargeVector<std::uint64_t> lastKey_;
  platform::LargeVector<unsigned char> tied_;
  Fenwick lower_;
};

// The parts of a parallel node's items, grouped: each part's items in order, part by part.
class Parts {
 public:
  // Groups the `s` items of `node`, all its texts, by their labels among its children, a
  // part each; place(j, at) is told where item j goes.
  template <class Label, class Place>
  void Group(const Tree& tree, const TreeNode& node, const Label* labels, std::size_t s, Place place) {
    const std::size_t m = node.kidCount;
    Fit(at_, s);
    size_.resize(m);
    offset_.resize(m);
    // Each part is as long as its child's range.
    for (std::size_t k = 0; k < m; ++k) {
      offset_[k] = tree.kids[node.firstKid + k].lo - node.lo;
      size_[k] = tree.KidEnd(node, k) - tree.kids[node.firstKid + k].lo;
    }
    if (m == 2) {
      // Two parts, as most tied nodes have: after j items, `second` of them in the second
      // part, which only adds the label, so no item waits for the last one's place.
      const std::size_t secondFrom = offset_[1];
      std::size_t second = 0;
      for (std::size_t j = 0; j < s; ++j) {
        const std::size_t k = labels[j];
        const std::size_t at = k != 0 ? secondFrom + second : j - second;
        second += k;
        at_[j] = at;
        place(j, at);
      }
      return;
    }
    fill_.assign(offset_.begin(), offset_.end());
    for (std::size_t j = 0; j < s; ++j) {
      const std::size_t at = fill_[labels[j]]++;
      at_[j] = at;
      place(j, at);
    }
  }
  std::size_t Count() const { return size_.size(); }
  std::size_t Size(std::size_t k) const { return size_[k]; }
  std::size_t Offset(std::size_t k) const { return offset_[k]; }
  // Where item j is in the grouped order.
  std::size_t At(std::size_t j) const { return at_[j]; }

 private:
  platform::LargeVector<std::size_t> size_;
  platform::LargeVector<std::size_t> offset_;
  platform::LargeVector<std::size_t> at_;
  platform::LargeVector<std::size_t> fill_;
};

// A part's label on the tape of the walk below. Not a character type, so that writing one
// does not make the compiler reload every other value.
enum class Mark : std::uint8_t {};

// The queue of a parallel node turned step by step (§6), kept as a stretch of a tape of
// its slots' labels: an item joins at the stretch's end, a turn copies the stretch's first
// labels to its end, and a turn past half the queue copies its last labels to before its
// front instead (a lap, less the labels copied back). Each turn credits the parts of the
// labels it copies, a full lap each part once per slot. The copies read and write memory
// in order, where a linked ring would chase a pointer per step, and a block at a time: a
// turn of two parts copies and counts its labels in one loop, the second part's being the
// sum of the labels.
class RingWalk {
 public:
  // Labels are bytes on the tape; a node of more parts is counted (RingCount).
  static constexpr std::size_t kMostParts = 256;

  // Turns the queue of the `s` items; placeLabels[q] is then the label at place q of the
  // final queue. With `credit`, each item's received turns go to grouped[parts.At(j)].gap.
  // Gives up, returning false, once the turns' steps pass `budget`; what it wrote to
  // `grouped` is then to be written again.
  template <class Label>
  bool Run(const Item* items, const Label* labels, const Parts& parts, std::size_t s, bool credit, Item* grouped,
           std::uint64_t budget, std::uint32_t* placeLabels) {
    const std::size_t m = parts.Count();
    // The stretch holds at most s labels and a turn copies at most half of them, so a
    // tape of 4 s leaves room on both sides once the stretch is centred; a copy may write
    // up to one block past either end of it.
    Fit(tape_, 4 * s + 2 * kBlock);
    Stretch stretch{tape_.data() + kBlock, tape_.size() - 2 * kBlock, s, s};
    present_.assign(m, 0);
    hits_.assign(m, 0);
    lastAt_.assign(m, kNone);
    lastHits_.resize(m);
    lastLaps_.resize(m);
    Counts counts{present_.data(), hits_.data(), lastAt_.data(), lastHits_.data(), lastLaps_.data(), grouped};
    // Parts other than two are credited label by label, before their labels move.
    Counts* const eachLabel = credit && m != 2 ? &counts : nullptr;
    std::int64_t laps = 0;
    for (std::size_t j = 0; j < s; ++j) {
      const std::size_t k = labels[j];
      stretch.Join(k);
      if (credit) counts.Joined(k, parts.At(j), laps);
      if (!Turn(items[j].gap, j + 1, credit ? &counts : nullptr, eachLabel, stretch, laps, budget)) return false;
    }
    if (credit) {
      for (std::size_t k = 0; k < m; ++k) counts.Receive(k, laps);
    }
    for (std::size_t q = 0; q < s; ++q) placeLabels[q] = static_cast<std::uint32_t>(stretch.tape[stretch.front + q]);
    return true;
  }

 private:
  static constexpr std::size_t kBlock = 16;

  // The sum of the labels in a word's bytes selected by `mask`, for labels 0 and 1: it
  // gathers in the top byte.
  static std::uint64_t SumOfBytes(const Mark* bytes, std::uint64_t mask) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return ((word & mask) * 0x0101010101010101U) >> 56;
  }
  // A mask of a word's first `bytes` bytes in memory order, and of its last (up to 8),
  // read from bytes so that it holds on either byte order.
  static std::uint64_t FirstBytes(std::size_t bytes) {
    static constexpr unsigned char kOnesThenZeros[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    std::uint64_t mask = 0;
    std::memcpy(&mask, kOnesThenZeros + 8 - std::min<std::size_t>(bytes, 8), sizeof mask);
    return mask;
  }
  static std::uint64_t LastBytes(std::size_t bytes) {
    static constexpr unsigned char kZerosThenOnes[16] = {
        0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    std::uint64_t mask = 0;
    std::memcpy(&mask, kZerosThenOnes + std::min<std::size_t>(bytes, 8), sizeof mask);
    return mask;
  }

  // Copies `steps` labels from `from` to `to`, a block at a time from the first, and returns
  // their sum (for two parts). `to` is at least `steps` past `from`, so no block reads a
  // label this copy has written but past the `steps` it copies, and what a block writes
  // past them is beyond the stretch.
  static std::uint64_t MoveAhead(const Mark* from, Mark* to, std::size_t steps) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < steps; i += kBlock) {
      Mark block[kBlock];
      std::memcpy(block, from + i, kBlock);
      std::memcpy(to + i, block, kBlock);
      const std::size_t left = steps - i;
      sum += SumOfBytes(block, FirstBytes(left)) + SumOfBytes(block + 8, FirstBytes(left > 8 ? left - 8 : 0));
    }
    return sum;
  }

  // The same a block at a time from the last, for `to` at least `steps` before `from`:
  // what a block writes before the labels is before the stretch.
  static std::uint64_t MoveBack(const Mark* from, Mark* to, std::size_t steps) {
    std::uint64_t sum = 0;
    for (std::size_t i = steps; i > 0; i = i > kBlock ? i - kBlock : 0) {
      Mark block[kBlock];
      std::memcpy(block, from + i - kBlock, kBlock);
      std::memcpy(to + i - kBlock, block, kBlock);
      sum += SumOfBytes(block + 8, LastBytes(i)) + SumOfBytes(block, LastBytes(i > 8 ? i - 8 : 0));
    }
    return sum;
  }

  // What the walk counts for each part (§4): the turns its slots receive (hits, plus the
  // part's slots on each full lap), and, for its last item joined, where the turns it
  // receives go: to that item's gap, when the part's next item joins or at the end.
  struct Counts {
    std::int64_t* present;
    std::int64_t* hits;
    std::size_t* lastAt;
    std::int64_t* lastHits;
    std::int64_t* lastLaps;
    Item* grouped;

    void Joined(std::size_t k, std::size_t at, std::int64_t laps) const {
      Receive(k, laps);
      ++present[k];
      lastAt[k] = at;
      lastHits[k] = hits[k];
      lastLaps[k] = laps;
    }
    // The turns part k received since its last item joined: that item's gap.
    void Receive(std::size_t k, std::int64_t laps) const {
      if (lastAt[k] == kNone) return;
      const std::int64_t received = hits[k] - lastHits[k] + present[k] * (laps - lastLaps[k]);
      grouped[lastAt[k]].gap = static_cast<std::uint64_t>(received);
    }
    // Adds `sign` to the hits of the part of each of `steps` labels.
    void Credit(const Mark* marks, std::size_t steps, std::int64_t sign) const {
      for (std::size_t i = 0; i < steps; ++i) hits[static_cast<std::size_t>(marks[i])] += sign;
    }
    // The same for labels moved among two parts, `second` of them the second part's.
    void CreditTwo(std::uint64_t second, std::size_t steps, std::int64_t sign) const {
      hits[1] += sign * static_cast<std::int64_t>(second);
      hits[0] += sign * (static_cast<std::int64_t>(steps) - static_cast<std::int64_t>(second));
    }
  };

  // The stretch of the tape that holds the queue, [front, end) of tape[0, size).
  struct Stretch {
    Mark* tape;
    std::size_t size;
    std::size_t front;
    std::size_t end;

    void Join(std::size_t label) {
      if (end == size) Centre();
      tape[end++] = static_cast<Mark>(label);
    }
    // The first `steps` labels move to the end, credited to `each` if given; returns
    // their sum.
    std::uint64_t Ahead(std::size_t steps, const Counts* each) {
      if (end + steps > size) Centre();
      if (each != nullptr) each->Credit(tape + front, steps, 1);
      const std::uint64_t sum = MoveAhead(tape + front, tape + end, steps);
      front += steps;
      end += steps;
      return sum;
    }
    // The last `steps` labels move to the front, a full lap less them.
    std::uint64_t Back(std::size_t steps, const Counts* each) {
      if (front < steps) Centre();
      if (each != nullptr) each->Credit(tape + end - steps, steps, -1);
      const std::uint64_t sum = MoveBack(tape + end - steps, tape + front - steps, steps);
      front -= steps;
      end -= steps;
      return sum;
    }
    // Moves the stretch to the middle of the tape, which leaves room for any turn on both
    // sides; the stretch moves by at most its length per turn, so this is amortised.
    void Centre() {
      const std::size_t length = end - front;
      const std::size_t to = (size - length) / 2;
      std::memmove(tape + to, tape + front, length);
      front = to;
      end = to + length;
    }
  };

  // The turns after an item joins a queue of `count`: `gap` of them, a full lap taking none
  // of the steps, credited to `counts` if given (each label to `eachLabel`, if given).
  // Returns false where the steps would pass what is left of `budget`.
  static bool Turn(std::uint64_t gap, std::uint64_t count, const Counts* counts, const Counts* eachLabel,
                   Stretch& stretch, std::int64_t& laps, std::uint64_t& budget) {
    // Most gaps are shorter than the queue: no division for them.
    const auto forward = static_cast<std::size_t>(gap < count ? gap : gap % count);
    if (counts != nullptr && gap >= count) laps += static_cast<std::int64_t>(gap / count);
    if (forward == 0) return true;
    const bool ahead = forward <= count - forward;
    const std::size_t steps = ahead ? forward : count - forward;
    if (steps > budget) return false;
    budget -= steps;
    if (counts != nullptr && !ahead) ++laps;
    const std::uint64_t second = ahead ? stretch.Ahead(steps, eachLabel) : stretch.Back(steps, eachLabel);
    if (counts != nullptr && eachLabel == nullptr) counts->CreditTwo(second, steps, ahead ? 1 : -1);
    return true;
  }

  platform::LargeVector<Mark> tape_;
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
// split, applied once its parts are sorted. Nodes nest, so the saved labels are a stack.
class Interleaving {
 public:
  // Saves the label at each place of the final queue and where each part's outputs begin;
  // returns the mark to apply them by.
  std::size_t Save(const std::uint32_t* placeLabels, const Parts& parts, std::size_t s) {
    const std::size_t mark = labels_.size();
    labels_.insert(labels_.end(), placeLabels, placeLabels + s);
    for (std::size_t k = 0; k < parts.Count(); ++k) next_.push_back(parts.Offset(k));
    parts_.push_back(parts.Count());
    return mark;
  }

  // out[0..s-1] holds the sorted parts, grouped: rearranges them into the final queue's
  // order, each part's outputs on its labels' places in turn, and drops what was saved at
  // `mark`, the last saved.
  void Apply(std::size_t mark, std::size_t s, std::size_t* out) {
    Fit(merged_, s);
    const std::size_t m = parts_.back();
    parts_.pop_back();
    std::size_t* next = &next_[next_.size() - m];
    const std::uint32_t* labels = &labels_[mark];
    for (std::size_t q = 0; q < s; ++q) merged_[q] = out[next[labels[q]]++];
    std::copy(merged_.begin(), merged_.begin() + static_cast<std::ptrdiff_t>(s), out);
    next_.resize(next_.size() - m);
    labels_.resize(mark);
  }

 private:
  platform::LargeVector<std::uint32_t> labels_;
  // Each saved node's parts: the next of its outputs to place.
  platform::LargeVector<std::size_t> next_;
  platform::LargeVector<std::size_t> parts_;
  platform::LargeVector<std::size_t> merged_;
};

// Ascending: the sequence of each node, turned into the order it comes out in.
class Ascending {
 public:
  Ascending(const Tree& tree, std::size_t n, TurnCounting counting)
      : tree_(tree), counting_(counting), grouped_(n), out_(n) {}

  std::vector<std::size_t> Run(std::vector<Item> items) {
    items_ = std::move(items);
    Emit(tree_.root, 0, items_.size(), out_.data(), false);
    while (!frames_.empty()) {
      const Frame frame = frames_.back();
      frames_.pop_back();
      switch (frame.step) {
        case Step::Interleave: interleaving_.Apply(frame.mark, frame.size, frame.out + frame.begin); break;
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
    // Sort: whether the items are in grouped_ rather than items_. A node writes its
    // children's items to the other of the two, at its own range, which no pending frame
    // reads: the ranges of pending frames are apart.
    bool inGrouped;
    std::size_t mark;   // Interleave, Scatter: what was saved for it
    std::size_t chain;  // Scatter: the chain's begin
    // Where the outputs go: out_, or spilled_ for the children a chain leaves.
    std::size_t* out;
  };

  Item* Buffer(bool inGrouped) { return inGrouped ? grouped_.data() : items_.data(); }

  // A child's items, at begin..begin+size of a buffer: written out at once when they tie
  // nowhere (a node's sequence holds all its texts, so that is its range), queued
  // otherwise.
  void Emit(const TreeKid& kid, std::size_t begin, std::size_t size, std::size_t* out, bool inGrouped) {
    if (!tree_.Ties(kid)) {
      for (std::size_t k = 0; k < size; ++k) out[begin + k] = kid.lo + k;
    } else {
      frames_.push_back(Frame{kid.node, begin, size, Step::Sort, inGrouped, 0, 0, out});
    }
  }

  // A node whose largest child holds nearly all its texts is walked down as a chain; the
  // children the chain leaves are sorted node by node on their own (never as chains: their
  // outputs are spilled already) and moved to their places.
  void Sort(const Frame& frame) {
    const TreeNode& node = tree_.nodes[frame.node];
    if (frame.out == out_.data() && Chain::LongEnough(frame.size)) {
      const std::size_t heavy = tree_.HeaviestKid(node);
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
    chain_.Run(
        tree_, frame.node, Buffer(frame.inGrouped) + frame.begin, frame.size, &out_[frame.begin], &places_, &spills_);
    for (const Spill& spill : spills_) {
      const std::size_t begin = frame.begin + spill.begin;
      frames_.push_back(Frame{0, begin, spill.size, Step::Scatter, false, spill.mark, frame.begin, nullptr});
      Emit(spill.kid, begin, spill.size, spilled_.data(), frame.inGrouped);
    }
  }

  void Scatter(const Frame& frame) {
    for (std::size_t j = 0; j < frame.size; ++j)
      out_[frame.chain + places_[frame.mark + j]] = spilled_[frame.begin + j];
    places_.resize(frame.mark);
  }

  void Series(const Frame& frame) {
    const TreeNode& node = tree_.nodes[frame.node];
    const Item* items = Buffer(frame.inGrouped) + frame.begin;
    series_.Split(tree_, node, items, labels_, frame.size, Buffer(!frame.inGrouped) + frame.begin);
    std::size_t from = 0;
    for (std::size_t k = 0; k < node.kidCount; ++k) {
      const std::size_t end = series_.End(k);
      if (end > from) Emit(tree_.kids[node.firstKid + k], frame.begin + from, end - from, frame.out, !frame.inGrouped);
      from = end;
    }
  }

  // Parallel (§4): the queue settles where each part's outputs go, and the turns each part
  // receives.
  void Parallel(const Frame& frame) {
    const TreeNode& node = tree_.nodes[frame.node];
    const std::size_t s = frame.size;
    const Item* items = Buffer(frame.inGrouped) + frame.begin;
    Item* grouped = Buffer(!frame.inGrouped) + frame.begin;
    labels_.Assign(tree_, node, items, s);
    if (node.kidCount <= kFewKids) {
      Turn(node, items, labels_.Few(), s, grouped);
    } else {
      Turn(node, items, labels_.Many(), s, grouped);
    }
    const std::size_t mark = interleaving_.Save(placeLabels_.data(), parts_, s);
    frames_.push_back(Frame{frame.node, frame.begin, s, Step::Interleave, false, mark, 0, frame.out});
    for (std::size_t k = 0; k < node.kidCount; ++k) {
      if (parts_.Size(k) > 0) {
        Emit(
            tree_.kids[node.firstKid + k], frame.begin + parts_.Offset(k), parts_.Size(k), frame.out, !frame.inGrouped);
      }
    }
  }

  // Groups a parallel node's items by part, and turns its queue: the labels of its places
  // go to placeLabels_, the turns each part receives to the parts' gaps.
  template <class Label>
  void Turn(const TreeNode& node, const Item* items, const Label* labels, std::size_t s, Item* grouped) {
    parts_.Group(tree_, node, labels, s, [items, grouped](std::size_t j, std::size_t at) {
      grouped[at] = Item{items[j].pos, 0};
    });
    bool credit = false;
    for (std::size_t k = 0; k < node.kidCount; ++k) {
      credit = credit || (parts_.Size(k) > 0 && tree_.Ties(tree_.kids[node.firstKid + k]));
    }
    Fit(placeLabels_, s);
    // Forced to count, the walk gives up at its first step, as it does past its budget.
    const std::uint64_t budget = counting_ == TurnCounting::Cheaper ? WalkBudget(s) : 0;
    const bool walked = node.kidCount <= RingWalk::kMostParts &&
                        walk_.Run(items, labels, parts_, s, credit, grouped, budget, placeLabels_.data());
    if (!walked) {
      Fit(queue_, s);
      count_.Run(tree_, node, items, parts_, s, grouped, queue_.data());
      // A parallel node's parts are tokens of one weight: bytes, so few.
      for (std::size_t q = 0; q < s; ++q) placeLabels_[q] = static_cast<std::uint32_t>(labels[queue_[q]]);
    }
  }

  // Walking costs the steps of the turns (few where gaps are short, as they mostly are),
  // a copy of a label each; counting costs several Fenwick operations of log s steps for
  // each item, whatever the turns: the steps a walk may take before counting is cheaper.
  static std::uint64_t WalkBudget(std::size_t s) {
    std::uint64_t budget = 2 * s;
    for (std::size_t bits = s; bits > 0; bits /= 2) budget += 8 * s;
    return budget;
  }

  const Tree& tree_;
  const TurnCounting counting_;
  // A node's items and its children's, in turn: each node reads one and writes the other.
  std::vector<Item> items_;
  platform::LargeVector<Item> grouped_;
  std::vector<std::size_t> out_;
  // The outputs of the children chains leave, before they move to their places.
  platform::LargeVector<std::size_t> spilled_;
  platform::LargeVector<std::size_t> queue_;
  platform::LargeVector<std::uint32_t> placeLabels_;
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
