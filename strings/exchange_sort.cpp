// The exchange sort over ranks, pass by pass without visiting every pair.
//
// One pass from position i swaps exactly at its records: the items, from i on, whose rank
// is below that of every item before them. Each swap hands the held item on, so the pass
// ends with the last record (the first item of the lowest rank) at i and every other record
// moved to the place of the record after it; nothing else moves. A tree of range minima
// over the ranks finds each next record in O(log n), so a pass costs its records, not its
// length; on inputs in no particular order a pass has few. Inputs that make passes long
// (an order close to descending) use up a budget of records, and the remaining passes run
// as the plain quadratic loop, which gives the same result from any point on.
#include "strings/exchange_sort.h"

#include <algorithm>
#include <cstdint>

namespace lindqar::exchange {
namespace {

constexpr std::size_t kNone = SIZE_MAX;
// Lists this short are sorted by the plain loop straight away.
constexpr std::size_t kShortList = 64;
// Records allowed per item before the plain loop takes over: each record costs a few tree
// walks, about what this many steps of the plain loop cost.
constexpr std::size_t kRecordsPerItem = 64;

// The minimum rank of every range of a power-of-two tree over the positions.
class MinTree {
 public:
  explicit MinTree(const std::vector<RankedItem>& items) {
    while (leaves_ < items.size()) leaves_ <<= 1;
    node_.assign(2 * leaves_, kNone);
    for (std::size_t k = 0; k < items.size(); ++k) node_[leaves_ + k] = items[k].rank;
    for (std::size_t v = leaves_ - 1; v > 0; --v) node_[v] = std::min(node_[2 * v], node_[2 * v + 1]);
  }

  void Set(std::size_t position, std::size_t rank) {
    std::size_t v = leaves_ + position;
    node_[v] = rank;
    for (v >>= 1; v > 0; v >>= 1) node_[v] = std::min(node_[2 * v], node_[2 * v + 1]);
  }

  // The first position after `position` whose rank is below `bound`, or kNone.
  std::size_t FirstBelow(std::size_t position, std::size_t bound) const {
    std::size_t v = leaves_ + position;
    // Climb until a right neighbour holds a rank below the bound...
    for (;;) {
      while ((v & 1) != 0) v >>= 1;  // a right child: its parent's right side is done
      if (v == 0) return kNone;      // climbed past the root
      ++v;                           // the right sibling
      if (node_[v] < bound) break;
    }
    // ...then descend to its leftmost such leaf.
    while (v < leaves_) {
      v *= 2;
      if (node_[v] >= bound) ++v;
    }
    return v - leaves_;
  }

 private:
  std::size_t leaves_ = 1;
  std::vector<std::size_t> node_;
};

}  // namespace

void SortByRank(std::vector<RankedItem>& items) {
  const std::size_t n = items.size();
  auto rankAbove = [](const RankedItem& held, const RankedItem& item) { return held.rank > item.rank; };
  if (n <= kShortList) {
    Passes(items, 0, rankAbove);
    return;
  }
  MinTree tree(items);
  std::size_t budget = kRecordsPerItem * n;
  std::vector<std::size_t> records;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    records.assign(1, i);
    for (std::size_t p = i;;) {
      p = tree.FirstBelow(p, items[p].rank);
      if (p == kNone) break;
      if (budget-- == 0) {
        // Nothing of this pass has moved yet.
        Passes(items, i, rankAbove);
        return;
      }
      records.push_back(p);
    }
    const RankedItem last = items[records.back()];
    for (std::size_t t = records.size() - 1; t > 0; --t) {
      items[records[t]] = items[records[t - 1]];
      tree.Set(records[t], items[records[t]].rank);
    }
    items[i] = last;
    // Later passes start past i and never look at it again.
    tree.Set(i, kNone);
  }
}

}  // namespace lindqar::exchange
