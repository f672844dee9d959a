// PROOF-COMMENT
#include "strings/natural_exchange.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "strings/fenwick.h"
#include "strings/natural_compare.h"

namespace lindqar::exchange {
namespace {

using natural::IsDigit;
using natural::kWeight;

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The level of two byte-identical texts: below every other split.
constexpr std::uint32_t kDuplicate = static_cast<std::uint32_t>(-1);

const unsigned char* Bytes(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

// Two digit runs by value: -1 or 1 when they differ; 0 when equal, with `a` and `b` moved
// past both runs.
inline int CompareNumbers(const unsigned char*& a, const unsigned char*& b) {
  const unsigned char* x = a;
  const unsigned char* y = b;
  while (*x == '0') ++x;
  while (*y == '0') ++y;
  while (IsDigit(*x) && *x == *y) {
    ++x;
    ++y;
  }
  if (!IsDigit(*x) && !IsDigit(*y)) {
    a = x;
    b = y;
    return 0;
  }
  // The first digits that differ decide, unless one run has more digits left.
  const int first = *x < *y ? -1 : 1;
  for (;;) {
    const bool moreX = IsDigit(*x);
    const bool moreY = IsDigit(*y);
    if (moreX != moreY) return moreX ? 1 : -1;
    if (!moreX) return first;
    ++x;
    ++y;
  }
}

// The token order: texts as sequences of tokens (a byte, or a digit run read as its
// number), compared token by token, a byte by its weight and bytes of equal weight by
// value (the end first), numbers by value. Texts of equal tokens go by their bytes, so
// that identical texts are neighbours.
bool TokenLess(const char* first, const char* second) {
  const unsigned char* a = Bytes(first);
  const unsigned char* b = Bytes(second);
  for (;;) {
    const unsigned char* start = a;
    while (*a == *b && *a != 0) {
      ++a;
      ++b;
    }
    if (*a == *b) return std::strcmp(first, second) < 0;
    natural::detail::BackToRunStart(start, a, b);
    if (IsDigit(*a) && IsDigit(*b)) {
      const int order = CompareNumbers(a, b);
      if (order != 0) return order < 0;
      continue;
    }
    if (kWeight[*a] != kWeight[*b]) return kWeight[*a] < kWeight[*b];
    return *a < *b;
  }
}

// How two neighbours of the token order part: strictly ordered, tied under A, or identical.
enum class Split { kOrdered, kTied, kIdentical };

// Where two neighbours of the token order part; with `depth`, also after how many common
// tokens.
Split Part(const char* first, const char* second, std::uint32_t* depth) {
  const unsigned char* a = Bytes(first);
  const unsigned char* b = Bytes(second);
  bool identical = true;
  for (;;) {
    const unsigned char* start = a;
    while (*a == *b && *a != 0) {
      ++a;
      ++b;
    }
    natural::detail::BackToRunStart(start, a, b);
    if (depth != nullptr) {
      for (const unsigned char* p = start; p != a; ++p) {
        if (!IsDigit(*p) || p == start || !IsDigit(p[-1])) ++*depth;
      }
    }
    if (IsDigit(*a) && IsDigit(*b)) {
      const unsigned char* runA = a;
      const unsigned char* runB = b;
      if (CompareNumbers(a, b) != 0) return Split::kOrdered;
      identical = identical && a - runA == b - runB;
      if (depth != nullptr) ++*depth;
      continue;
    }
    if (*a == 0 && *b == 0) return identical ? Split::kIdentical : Split::kTied;
    return kWeight[*a] != kWeight[*b] ? Split::kOrdered : Split::kTied;
  }
}

// The order as a tree over the token order: a node holds a range of it; an even level
// is a series node (its children in ascending order, each below the next), an odd one a
// parallel node (children tie with each other).
struct Node {
  std::uint32_t level;
  std::size_t lo;
  std::size_t hi;
  std::size_t firstKid;
  std::size_t kidCount;
  // Whether two different texts below tie; if not, the node's order is the token order.
  bool ties;
};

// A child: its first position, and its node (kNone for a single text).
struct Kid {
  std::size_t lo;
  std::size_t node;
};

struct Tree {
  std::vector<Node> nodes;
  std::vector<Kid> kids;
  Kid root;

  bool IsParallel(const Node& node) const { return node.level % 2 == 1; }
  // The index among the node's children of the one holding position `pos`.
  std::size_t KidOf(const Node& node, std::size_t pos) const {
    std::size_t lo = 0;
    std::size_t hi = node.kidCount - 1;
    while (lo < hi) {
      const std::size_t mid = (lo + hi + 1) / 2;
      if (kids[node.firstKid + mid].lo <= pos) {
        lo = mid;
      } else {
        hi = mid - 1;
      }
    }
    return lo;
  }
  bool Ties(const Kid& kid) const { return kid.node != kNone && nodes[kid.node].ties; }
};

// Builds the tree from the levels between neighbours (levels[k] between k - 1 and k), as a
// Cartesian tree over them: a node of level L spans neighbours parted at L or above, and
// its children are cut where they part at exactly L.
Tree BuildTree(const std::vector<std::uint32_t>& levels) {
  const std::size_t n = levels.size();
  Tree tree;
  struct Edge {
    std::size_t parent;
    Kid kid;
  };
  std::vector<Edge> edges;
  edges.reserve(2 * n);
  std::vector<std::size_t> open;
  auto attach = [&](std::size_t parent, const Kid& kid) {
    edges.push_back(Edge{parent, kid});
    Node& node = tree.nodes[parent];
    ++node.kidCount;
    if (kid.node != kNone && tree.nodes[kid.node].ties) node.ties = true;
  };
  auto close = [&](std::size_t hi) {
    const std::size_t top = open.back();
    open.pop_back();
    tree.nodes[top].hi = hi;
    return Kid{tree.nodes[top].lo, top};
  };
  Kid last{0, kNone};
  for (std::size_t k = 1; k < n; ++k) {
    const std::uint32_t level = levels[k];
    while (!open.empty() && tree.nodes[open.back()].level > level) {
      attach(open.back(), last);
      last = close(k);
    }
    if (open.empty() || tree.nodes[open.back()].level != level) {
      const bool ties = level % 2 == 1 && level != kDuplicate;
      tree.nodes.push_back(Node{level, last.lo, 0, 0, 0, ties});
      open.push_back(tree.nodes.size() - 1);
    }
    attach(open.back(), last);
    last = Kid{k, kNone};
  }
  while (!open.empty()) {
    attach(open.back(), last);
    last = close(n);
  }
  tree.root = last;
  // The children of each node, contiguous and in order: edges were made left to right.
  std::size_t at = 0;
  for (Node& node : tree.nodes) {
    node.firstKid = at;
    at += node.kidCount;
    node.kidCount = 0;
  }
  tree.kids.resize(edges.size());
  for (const Edge& edge : edges) {
    Node& node = tree.nodes[edge.parent];
    tree.kids[node.firstKid + node.kidCount++] = edge.kid;
  }
  return tree;
}

// An item of the sequence a node is sorted on: its position in the token order, and the
// number of lower items (or lower tokens of enclosing nodes) after it, up to the next item
// of the node.
struct Item {
  std::size_t pos;
  std::uint64_t gap;
};

// Ascending: the sequence of each node, turned into the order it comes out in.
class Ascending {
 public:
  Ascending(const Tree& tree, std::size_t n)
      : tree_(tree), scratch_(n), out_(n), label_(n), labelAt_(n), at_(n), member_(n), queue_(n), next_(n), prev_(n),
        inserted_(n), ring_(n), place_(n), turnAt_(n) {}

  std::vector<std::size_t> Run(std::vector<Item> items) {
    items_ = std::move(items);
    Emit(tree_.root, 0, items_.size());
    while (!frames_.empty()) {
      const Frame frame = frames_.back();
      frames_.pop_back();
      if (frame.post) {
        Interleave(frame);
      } else if (tree_.IsParallel(tree_.nodes[frame.node])) {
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
  void Emit(const Kid& kid, std::size_t begin, std::size_t size) {
    if (!tree_.Ties(kid)) {
      for (std::size_t k = 0; k < size; ++k) out_[begin + k] = kid.lo + k;
    } else {
      frames_.push_back(Frame{kid.node, begin, size, false, 0, 0});
    }
  }

  // label_[j]: the child holding item j.
  void Label(const Frame& frame, const Node& node) {
    for (std::size_t k = 0; k < node.kidCount; ++k) {
      const std::size_t end = k + 1 < node.kidCount ? tree_.kids[node.firstKid + k + 1].lo : node.hi;
      for (std::size_t pos = tree_.kids[node.firstKid + k].lo; pos < end; ++pos) labelAt_[pos - node.lo] = k;
    }
    for (std::size_t j = 0; j < frame.size; ++j) label_[j] = labelAt_[items_[frame.begin + j].pos - node.lo];
  }

  // Series: each child on its own items, lower children's items counting as lower items.
  void Series(const Frame& frame) {
    const Node& node = tree_.nodes[frame.node];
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
      if (lastAt_[k] != kNone) {
        scratch_[lastAt_[k]].gap = lowered + static_cast<std::uint64_t>(counts_.Prefix(k)) - lastKey_[k];
      }
    }
    std::copy(scratch_.begin(), scratch_.begin() + frame.size, items_.begin() + frame.begin);
    std::size_t from = 0;
    for (std::size_t k = 0; k < m; ++k) {
      const std::size_t size = offset_[k] - from;
      if (size > 0) Emit(tree_.kids[node.firstKid + k], frame.begin + from, size);
      from = offset_[k];
    }
  }

  // Parallel: the queue of slots settles where each part's outputs go, and which lower
  // items each part receives.
  void Parallel(const Frame& frame) {
    const Node& node = tree_.nodes[frame.node];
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
    fill_.assign(offset_.begin(), offset_.end());
    for (std::size_t j = 0; j < s; ++j) {
      at_[j] = fill_[label_[j]]++;
      member_[at_[j]] = j;
      scratch_[at_[j]] = Item{items_[frame.begin + j].pos, 0};
    }
    // Walking costs the steps of the turns, counting O(s log s): the cheaper runs.
    const Item* items = &items_[frame.begin];
    std::uint64_t steps = 0;
    for (std::size_t j = 0; j < s; ++j) {
      const std::uint64_t forward = items[j].gap % (j + 1);
      steps += std::min<std::uint64_t>(forward, j + 1 - forward);
    }
    std::uint64_t budget = 2 * s;
    for (std::size_t bits = s; bits > 0; bits /= 2) budget += 2 * s;
    bool gaps = false;
    for (std::size_t k = 0; k < m; ++k) gaps = gaps || (sizes_[k] > 0 && tree_.Ties(tree_.kids[node.firstKid + k]));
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
    std::copy(scratch_.begin(), scratch_.begin() + s, items_.begin() + frame.begin);
    frames_.push_back(Frame{frame.node, frame.begin, s, true, pattern, small});
    for (std::size_t k = 0; k < m; ++k) {
      if (sizes_[k] > 0) Emit(tree_.kids[node.firstKid + k], frame.begin + offset_[k], sizes_[k]);
    }
  }

  // The queue as a ring of linked slots, turned step by step: each step's slot gives its
  // part a lower item, a full lap gives each part one per slot it has, and a turn past
  // half the ring walks back instead (a lap less the slots walked back over). With
  // `gaps` false no part needs them, and only the ring is kept.
  void Walk(const Frame& frame, const Node& node, bool gaps) {
    const std::size_t s = frame.size;
    const std::size_t m = node.kidCount;
    present_.assign(m, 0);
    hits_.assign(m, 0);
    lastAt_.assign(m, kNone);
    lastHits_.resize(m);
    lastLaps_.resize(m);
    std::int64_t laps = 0;
    std::size_t head = 0;
    auto close = [&](std::size_t k) {
      if (lastAt_[k] == kNone) return;
      const std::int64_t received = hits_[k] - lastHits_[k] + present_[k] * (laps - lastLaps_[k]);
      scratch_[lastAt_[k]].gap = static_cast<std::uint64_t>(received);
    };
    for (std::size_t j = 0; j < s; ++j) {
      const std::size_t k = label_[j];
      // Joining the back of the queue: just before the head.
      if (j == 0) {
        next_[0] = 0;
        prev_[0] = 0;
      } else {
        next_[j] = head;
        prev_[j] = prev_[head];
        next_[prev_[head]] = j;
        prev_[head] = j;
      }
      const std::uint64_t count = j + 1;
      const std::uint64_t gap = items_[frame.begin + j].gap;
      const std::size_t forward = static_cast<std::size_t>(gap % count);
      const std::size_t back = static_cast<std::size_t>(count) - forward;
      if (!gaps) {
        if (forward <= back) {
          for (std::size_t step = 0; step < forward; ++step) head = next_[head];
        } else {
          for (std::size_t step = 0; step < back; ++step) head = prev_[head];
        }
        continue;
      }
      close(k);
      ++present_[k];
      lastAt_[k] = at_[j];
      lastHits_[k] = hits_[k];
      lastLaps_[k] = laps;
      laps += static_cast<std::int64_t>(gap / count);
      if (forward <= back) {
        for (std::size_t step = 0; step < forward; ++step) {
          ++hits_[label_[head]];
          head = next_[head];
        }
      } else {
        ++laps;
        for (std::size_t step = 0; step < back; ++step) {
          head = prev_[head];
          --hits_[label_[head]];
        }
      }
    }
    if (gaps) {
      for (std::size_t k = 0; k < m; ++k) close(k);
    }
    for (std::size_t q = 0; q < s; ++q) {
      queue_[q] = head;
      head = next_[head];
    }
  }

  // The same in O(s log s) whatever the turns: the rank method's ring, rebuilt from the
  // places the slots were inserted at; then each part's lower items, from the head's way
  // round the ring.
  void Count(const Frame& frame, const Node& node) {
    const std::size_t s = frame.size;
    const Item* items = &items_[frame.begin];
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
        const std::uint64_t rank = static_cast<std::uint64_t>(free_.Prefix(headPlace));
        const std::size_t next = free_.Kth(static_cast<std::ptrdiff_t>((rank + rest) % present) + 1);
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
        return present * (u / ring) + static_cast<std::uint64_t>(free_.Prefix(static_cast<std::size_t>(u % ring)));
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
    for (std::size_t i = 0; i < frame.small; ++i) scratch_[pattern_[frame.pattern + i]].pos = out[i];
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

// Descending: the order depends on the sequence alone, in place.
class Descending {
 public:
  Descending(const Tree& tree, std::size_t n) : tree_(tree), scratch_(n), label_(n), order_(n) {}

  std::vector<std::size_t> Run(std::vector<std::size_t> items) {
    items_ = std::move(items);
    Emit(tree_.root, 0, items_.size());
    while (!frames_.empty()) {
      const Frame frame = frames_.back();
      frames_.pop_back();
      const Node& node = tree_.nodes[frame.node];
      std::size_t* items = &items_[frame.begin];
      for (std::size_t j = 0; j < frame.size; ++j) label_[j] = tree_.KidOf(node, items[j]);
      if (tree_.IsParallel(node)) {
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

  void Emit(const Kid& kid, std::size_t begin, std::size_t size) {
    if (tree_.Ties(kid)) {
      frames_.push_back(Frame{kid.node, begin, size});
    } else {
      std::sort(items_.begin() + begin, items_.begin() + begin + size, std::greater<std::size_t>());
    }
  }

  // Series: the children from the highest down, each in sequence order. A visit may hold
  // few of the node's texts (one run of a parallel node above), so its cost follows the
  // texts, not the children: a counting sort only when there are more texts than children.
  void Classes(const Frame& frame, const Node& node) {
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
    std::copy(scratch_.begin(), scratch_.begin() + s, items);
    for (std::size_t j = 0; j < s;) {
      std::size_t end = j + 1;
      while (end < s && labels[end] == labels[j]) ++end;
      Emit(tree_.kids[node.firstKid + labels[j]], frame.begin + j, end - j);
      j = end;
    }
  }

  // Parallel: the runs of one child, last run first.
  void Blocks(const Frame& frame, const Node& node) {
    std::size_t at = frame.size;
    blocks_.clear();
    for (std::size_t j = 0; j < frame.size;) {
      std::size_t end = j + 1;
      while (end < frame.size && label_[end] == label_[j]) ++end;
      at -= end - j;
      std::copy(items_.begin() + frame.begin + j, items_.begin() + frame.begin + end, scratch_.begin() + at);
      blocks_.push_back(Frame{label_[j], at, end - j});
      j = end;
    }
    std::copy(scratch_.begin(), scratch_.begin() + frame.size, items_.begin() + frame.begin);
    for (const Frame& block : blocks_) Emit(tree_.kids[node.firstKid + block.node], frame.begin + block.begin, block.size);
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

std::vector<std::size_t> SortNatural(const std::vector<const char*>& texts, bool ascending) {
  const std::size_t n = texts.size();
  struct Text {
    const char* bytes;
    std::size_t index;
  };
  std::vector<Text> sorted(n);
  for (std::size_t k = 0; k < n; ++k) sorted[k] = Text{texts[k], k};
  std::sort(sorted.begin(), sorted.end(), [](const Text& a, const Text& b) { return TokenLess(a.bytes, b.bytes); });
  std::vector<std::size_t> order(n);
  for (std::size_t k = 0; k < n; ++k) order[k] = sorted[k].index;
  // Without two different texts that tie, A orders the list as the token order does, and
  // the sort's result is that order. Ties between any two texts show between neighbours.
  bool ties = false;
  for (std::size_t k = 1; k < n && !ties; ++k) ties = Part(sorted[k - 1].bytes, sorted[k].bytes, nullptr) == Split::kTied;
  if (!ties) {
    if (!ascending) std::reverse(order.begin(), order.end());
    return order;
  }
  std::vector<std::uint32_t> levels(n, 0);
  for (std::size_t k = 1; k < n; ++k) {
    std::uint32_t depth = 0;
    const Split split = Part(sorted[k - 1].bytes, sorted[k].bytes, &depth);
    levels[k] = split == Split::kIdentical ? kDuplicate : 2 * depth + (split == Split::kTied ? 1 : 0);
  }
  const Tree tree = BuildTree(levels);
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
