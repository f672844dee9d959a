// SPDX-License-Identifier: MIT
// Internal: the ascending natural sort's walk down a chain of nodes that each hand nearly
// all their texts to one child, for the natural list sort (natural_exchange.cpp).
//
//   // 60 000 texts that share a long word, each with its own end and some with a capital
//   // inside it: each node of the word holds all texts but the few that part there.
//   Chain chain;
//   chain.Run(tree, node, items, s, out, &places, &spills);
//   // out holds what the chain settled; each spill is a small child to sort on its own,
//   // its outputs going to the places saved for it.
//
// Sorting node by node costs the node's size at each node, so a chain of d such nodes
// costs d times its texts. The walk here keeps the chain's sequence in Fenwick trees over
// its items in list order (their gaps, and which of them are still in the sequence) and
// over its output places (which are still free), and at each node takes out only the texts
// that part there: O(t log s) for t texts parting, and nothing for the others. The
// heavy child's sequence is the node's, less those texts, with their gaps moved onto the
// heavy items before them (docs/natural-exchange-sort.md, §8).
#ifndef LINDQAR_STRINGS_SORTING_NATURAL_CHAIN_H
#define LINDQAR_STRINGS_SORTING_NATURAL_CHAIN_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "strings/sorting/fenwick.h"
#include "strings/sorting/natural_tree.h"

namespace lindqar::exchange {

// An item of the sequence a node is sorted on: its position in the token order, and its
// gap: the number of items after it, up to the node's next item or the end, that beat the
// node's texts.
struct Item {
  std::size_t pos;
  std::uint64_t gap;
};

// A child the chain leaves to be sorted on its own: its items at items[begin..begin+size)
// in list order with their gaps, its outputs for the places saved at places[mark..].
struct Spill {
  natural::TreeKid kid;
  std::size_t begin;
  std::size_t size;
  std::size_t mark;
};

class Chain {
 public:
  // Whether a node of s texts, of which `light` are outside its largest child, is worth
  // walking as a chain rather than node by node.
  static bool Worth(std::size_t s, std::size_t light) { return LongEnough(s) && kHeavy * light <= s; }
  // Whether a node of s texts is long enough for a chain, whatever its children.
  static bool LongEnough(std::size_t s) { return s >= kMinimum; }

  // Walks down from `node`, whose sequence is items[0..s) (all its texts), its outputs for
  // out[0..s). Writes the outputs it settles to out; each child it leaves is appended to
  // `spills`, its items written to items[...] and the places its outputs take (indices of
  // out) to `places`.
  void Run(const natural::Tree& tree, std::size_t node, Item* items, std::size_t s, std::size_t* out,
           std::vector<std::size_t>* places, std::vector<Spill>* spills);

 private:
  static constexpr std::size_t kMinimum = 256;
  static constexpr std::size_t kHeavy = 8;

  // A text that parts at the node at hand: its index in list order and its child.
  struct Light {
    std::size_t at;
    std::size_t kid;
  };
  // Turns received by the slot of lights_[light] after item `at` joined: `count` of them.
  struct Credit {
    std::size_t at;
    std::size_t count;
    std::size_t light;
  };

  // Sums over the items in list order of their gaps and of the items still present: a
  // Fenwick tree over blocks of kBlock items, small enough to stay in the cache, the sums
  // of each group of kGroup items, and the items of one group. Reads the chain's gaps and
  // presence, which run kGroup entries past the items (gaps of kNever, absent); Add tells
  // it of every change to them. The searches take no branch on the sums: each step of the
  // descent, and each group and item of the scans, is taken or not by a mask, which the
  // processor cannot mispredict as it would the random outcomes of the comparisons.
  class Sums {
   public:
    static constexpr std::size_t kGroup = 8;
    // The gap the entries past the items hold: above every sum the searches meet, and
    // small enough that a group's worth of them added to any sum does not overflow.
    static constexpr std::uint64_t kNever = std::uint64_t{1} << 58;
    struct Below {
      std::uint64_t gaps;
      std::uint64_t items;
    };
    // `gaps` and `present` hold size + kGroup entries.
    void Build(const std::vector<std::uint64_t>& gaps, const std::vector<unsigned char>& present, std::size_t size);
    void Add(std::size_t at, std::int64_t gaps, std::int64_t items);
    Below Prefix(std::size_t end) const;
    // The searches FirstPastEach runs side by side.
    static constexpr std::size_t kLanes = 8;
    // For each of `count` (up to kLanes) numbers of turns, each less than the sum of all
    // gaps: the first item whose gaps, with those below it, exceed them, in `at`; and the
    // sums below it. The searches go in step, level by level, so that the loads of one
    // overlap those of the others instead of each waiting on the last.
    void FirstPastEach(const std::uint64_t* turns, std::size_t count, std::size_t* at, Below* below) const;

   private:
    static constexpr std::size_t kBlock = 64;
    static constexpr std::size_t kGroupsPerBlock = kBlock / kGroup;
    struct Node {
      std::uint64_t gaps;
      std::uint64_t items;
    };
    // Adds to `below` the first of `count` entries (their gaps and items read by `gapOf`
    // and `itemsOf`) whose gaps, added on to `below.gaps`, stay within `turns`: a prefix of
    // them, the gaps being nonnegative. Returns how many they are.
    template <class Gaps, class Items>
    static std::size_t TakeWithin(const Gaps& gapOf, const Items& itemsOf, std::size_t count, std::uint64_t turns,
                                  Below& below);
    const std::uint64_t* gaps_ = nullptr;
    const unsigned char* present_ = nullptr;
    std::size_t blocks_ = 0;
    // Fenwick nodes 1..blocks_, then nodes of gap kNever up to 2 * top_, where the
    // descent may look.
    std::vector<Node> tree_;
    std::size_t top_ = 1;
    // By group, for whole blocks: groups past the items have gaps of kNever.
    std::vector<Node> groups_;
  };

  void Load(const Item* items, std::size_t s, std::size_t lo);
  // lights_ for the node at hand, in list order, and byKid_: their indices grouped by
  // child, each child's in list order, kidFirst_[k] where child k's begin.
  void CollectLights(const natural::TreeNode& node, std::size_t heavy);
  bool Series(const natural::TreeNode& node, std::size_t heavy);
  bool Parallel(const natural::TreeNode& node);
  // Each light child's outputs: written out when it ties nowhere, spilled otherwise, on
  // the free places lightPlace_ names (counted among the free places, from 0).
  void Settle(const natural::TreeNode& node, std::size_t heavy);
  // Takes the lights out of the sequence: each one's gap (and one more when it beats the
  // heavy child's texts) moves to the heavy item before it, and each credit is taken from
  // the heavy item that joined last before it; then their output places are no longer free.
  void Remove(bool series, std::size_t heavy);
  // The sequence left at `node`, spilled to be sorted node by node.
  void Unload(std::size_t node);
  // The outputs of a heavy child that ties nowhere: its texts in token order.
  void WriteOut(const natural::TreeKid& kid);
  // The place of the q-th free output place (q from 0).
  std::size_t FreePlace(std::size_t q) const { return free_.Kth(static_cast<std::ptrdiff_t>(q) + 1); }
  // The last item present at or below `at` plus one (0 when there is none): presence is a
  // forest of links to the item below, each item's a loop while it is present, so a
  // removed item is passed over in amortised constant time.
  std::size_t PresentAtOrBelow(std::size_t at);

  const natural::Tree* tree_ = nullptr;
  Item* items_ = nullptr;
  std::size_t* out_ = nullptr;
  std::vector<std::size_t>* places_ = nullptr;
  std::vector<Spill>* spills_ = nullptr;
  std::size_t size_ = 0;
  std::size_t lo_ = 0;
  // Where the next spill's items go.
  std::size_t cursor_ = 0;

  // By index in list order (0..size_-1): the item's position, its gap, whether it is still
  // in the sequence; the sums of the gaps and of the items still there.
  std::vector<std::size_t> pos_;
  std::vector<std::uint64_t> gap_;
  std::vector<unsigned char> presentFlag_;
  Sums sums_;
  // By index plus one: the link of the presence forest (0 is the root below every item).
  std::vector<std::size_t> link_;
  // By output place: whether it is still free, and their count.
  std::vector<unsigned char> freeFlag_;
  Fenwick free_;
  // By position less lo_: the item's index in list order.
  std::vector<std::size_t> atOfPos_;

  std::vector<Light> lights_;
  std::vector<std::size_t> byKid_;
  std::vector<std::size_t> kidFirst_;
  std::vector<std::size_t> lightPlace_;
  std::vector<std::uint64_t> lightGap_;
  std::vector<Credit> credits_;
  // The output places the lights take, indices of out_.
  std::vector<std::size_t> taken_;
  std::vector<std::size_t> sortedPlaces_;
  // Series: the lights of lower children, by child, and each child's last light and key.
  Fenwick lower_;
  std::vector<std::size_t> lastOf_;
  std::vector<std::uint64_t> lastKey_;
};

}  // namespace lindqar::exchange

#endif  // LINDQAR_STRINGS_SORTING_NATURAL_CHAIN_H
