// SPDX-License-Identifier: MIT
// Internal: the queue of the exchange sort's tied items, in O(m log m) whatever its turns.
//
// Items 0 to m-1 join the back of a queue one by one; after item j joins, the queue turns
// (its front item goes to the back) turns(j) times. The queue is a ring with a moving head,
// each item inserted just before the head; the ring is rebuilt from those insertion places
// afterwards, in reverse, each item taking the free slot that its place names once every
// later insertion has taken its own (docs/natural-exchange-sort.md, section 3).
//
//   TurnedQueue queue;
//   queue.Build(3, [](std::size_t j) { return j == 1 ? 1 : 0; });
//   // 0 joins: [0]; 1 joins: [0 1], one turn: [1 0]; 2 joins: [1 0 2]
//   queue.At(0);   // 1
#ifndef LINDQAR_STRINGS_SORTING_TURNED_QUEUE_H
#define LINDQAR_STRINGS_SORTING_TURNED_QUEUE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "strings/sorting/fenwick.h"

namespace lindqar::exchange {

class TurnedQueue {
 public:
  // The queue of `m` items, `turns(j)` (a std::uint64_t) the turns after item j joins.
  template <class Turns>
  void Build(std::size_t m, Turns turns) {
    size_ = m;
    if (inserted_.size() < m) {
      inserted_.resize(m);
      place_.resize(m);
      ring_.resize(m);
    }
    std::size_t head = 0;
    for (std::size_t j = 0; j < m; ++j) {
      // Joining the back of the queue: just before the head of the ring.
      inserted_[j] = head;
      if (j > 0) ++head;
      const std::uint64_t present = j + 1;
      head = static_cast<std::size_t>((head + static_cast<std::uint64_t>(turns(j)) % present) % present);
    }
    free_.Reset(m);
    free_.FillOnes();
    for (std::size_t j = m; j-- > 0;) {
      const std::size_t slot = free_.Kth(static_cast<std::ptrdiff_t>(inserted_[j]) + 1);
      ring_[slot] = j;
      place_[j] = slot;
      free_.Add(slot, -1);
    }
    head_ = head;
  }

  // The item at place q of the final queue, from its front.
  std::size_t At(std::size_t q) const { return ring_[(head_ + q) % size_]; }
  // The slot of item j in the ring, and the slot of the final queue's front.
  std::size_t SlotOf(std::size_t j) const { return place_[j]; }
  std::size_t HeadSlot() const { return head_; }

 private:
  std::vector<std::size_t> inserted_;
  std::vector<std::size_t> place_;
  std::vector<std::size_t> ring_;
  Fenwick free_;
  std::size_t size_ = 0;
  std::size_t head_ = 0;
};

}  // namespace lindqar::exchange

#endif  // LINDQAR_STRINGS_SORTING_TURNED_QUEUE_H
