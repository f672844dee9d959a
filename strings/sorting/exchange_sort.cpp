// SPDX-License-Identifier: MIT
// The exchange sort over tie classes, without running its O(n^2) passes.
//
// The passes put the tie classes in rank order; what is left to find is the order in
// which each class comes out. Two facts give it.
//
// 1. Restricted to the items of rank r and below, the passes act exactly as the sort of
//    that subsequence alone. A pass swaps only at its records (the items below every item
//    before them from the held position on): its last record, the first item of the
//    lowest rank, goes to the held position, and each other record moves to the place of
//    the record after it. An item of rank <= r is a record whatever the items above r
//    around it, and the lowest rank is always among those <= r.
// 2. In that subsequence the class of rank r is on top. Its first item is a record only
//    when it is the held item, and it then moves to the place of the first lower item
//    after it, behind the items of its class in between; lower items never pass it
//    otherwise. So, walking the subsequence in order: each item of the class joins the
//    back of a queue, and each lower item after the first one of the class turns the
//    queue by one (front to back). The queue at the end is the order the class comes out.
//
// The lower items between two items of a class are counted in bits marked class by class
// in rank order (strings/sorting/bit_counts.h); the queue is a TurnedQueue (strings/sorting/turned_queue.h).
#include "strings/sorting/exchange_sort.h"

#include <cstdint>

#include "strings/sorting/bit_counts.h"
#include "strings/sorting/turned_queue.h"

namespace lindqar::exchange {
namespace {

// The order in which one class comes out: `members` are its positions in the list, in
// order; `lower` counts the lower-ranked items by position. Each member joins the queue,
// which turns once for each lower item after it, up to the next member.
void ClassOrder(const std::size_t* members, std::size_t m, const BitCounts& lower, std::size_t n, TurnedQueue& queue,
                std::vector<std::size_t>& out) {
  queue.Build(m, [&](std::size_t j) {
    const std::size_t end = j + 1 < m ? members[j + 1] : n;
    return static_cast<std::uint64_t>(lower.Below(end) - lower.Below(members[j] + 1));
  });
  for (std::size_t k = 0; k < m; ++k) out.push_back(members[queue.At(k)]);
}

}  // namespace

std::vector<std::size_t> SortClasses(const std::vector<std::size_t>& members, const std::vector<std::size_t>& start) {
  const std::size_t n = members.size();
  const std::size_t classes = start.size() - 1;
  // Only the items below the highest class of two or more need counting.
  std::size_t counted = 0;
  for (std::size_t r = 0; r < classes; ++r) {
    if (start[r + 1] - start[r] > 1) counted = start[r];
  }

  std::vector<std::size_t> out;
  out.reserve(n);
  BitCounts lower(n);
  TurnedQueue queue;
  for (std::size_t r = 0; r < classes; ++r) {
    const std::size_t* of = &members[start[r]];
    const std::size_t m = start[r + 1] - start[r];
    if (m == 1) {
      out.push_back(of[0]);
    } else if (m > 1) {
      ClassOrder(of, m, lower, n, queue, out);
    }
    if (start[r] < counted) {
      for (std::size_t k = 0; k < m; ++k) lower.Mark(of[k]);
    }
  }
  return out;
}

}  // namespace lindqar::exchange
