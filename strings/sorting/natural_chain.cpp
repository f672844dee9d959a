// SPDX-License-Identifier: MIT
// The chain walk of the ascending natural sort. Items are named by their index in list
// order (0..size_-1): a node's sequence is always its texts in list order, so the sequence
// at each node of the chain is the set of items still present, and its gaps the present
// items' gaps. The three Fenwick trees answer what the node-by-node sort reads off its
// arrays: the sum of the gaps before an item, the number of items before it, and the q-th
// free output place.
#include "strings/sorting/natural_chain.h"

#include <algorithm>

namespace lindqar::exchange {

using natural::Tree;
using natural::TreeKid;
using natural::TreeNode;

namespace {
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
}  // namespace

void Chain::Sums::Build(const std::vector<std::uint64_t>& gaps, const std::vector<unsigned char>& present,
                        std::size_t size) {
  gaps_ = gaps.data();
  present_ = present.data();
  blocks_ = (size + kBlock - 1) / kBlock;
  top_ = 1;
  while (top_ * 2 <= blocks_) top_ *= 2;
  tree_.assign(std::max(2 * top_, blocks_ + 1), Node{kNever, 0});
  groups_.assign(blocks_ * kGroupsPerBlock, Node{kNever, 0});
  for (std::size_t i = 1; i <= blocks_; ++i) tree_[i] = Node{0, 0};
  for (std::size_t g = 0; g * kGroup < size; ++g) groups_[g] = Node{0, 0};
  for (std::size_t t = 0; t < size; ++t) {
    groups_[t / kGroup].gaps += gaps_[t];
    groups_[t / kGroup].items += present_[t];
    tree_[t / kBlock + 1].gaps += gaps_[t];
    tree_[t / kBlock + 1].items += present_[t];
  }
  for (std::size_t i = 1; i <= blocks_; ++i) {
    const std::size_t up = i + (i & (~i + 1));
    if (up <= blocks_) {
      tree_[up].gaps += tree_[i].gaps;
      tree_[up].items += tree_[i].items;
    }
  }
}

void Chain::Sums::Add(std::size_t at, std::int64_t gaps, std::int64_t items) {
  // Two's complement: adding the unsigned form of a negative change subtracts it.
  const auto dGaps = static_cast<std::uint64_t>(gaps);
  const auto dItems = static_cast<std::uint64_t>(items);
  groups_[at / kGroup].gaps += dGaps;
  groups_[at / kGroup].items += dItems;
  for (std::size_t i = at / kBlock + 1; i <= blocks_; i += i & (~i + 1)) {
    tree_[i].gaps += dGaps;
    tree_[i].items += dItems;
  }
}

template <class Gaps, class Items>
std::size_t Chain::Sums::TakeWithin(const Gaps& gapOf, const Items& itemsOf, std::size_t count, std::uint64_t turns,
                                    Below& below) {
  std::uint64_t reach = below.gaps;
  std::uint64_t taken = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint64_t gap = gapOf(k);
    reach += gap;
    const std::uint64_t mask = 0 - static_cast<std::uint64_t>(reach <= turns);
    below.gaps += gap & mask;
    below.items += itemsOf(k) & mask;
    taken -= mask;
  }
  return static_cast<std::size_t>(taken);
}

Chain::Sums::Below Chain::Sums::Prefix(std::size_t end) const {
  Below below{0, 0};
  for (std::size_t i = end / kBlock; i > 0; i -= i & (~i + 1)) {
    below.gaps += tree_[i].gaps;
    below.items += tree_[i].items;
  }
  for (std::size_t g = end / kBlock * kGroupsPerBlock; g < end / kGroup; ++g) {
    below.gaps += groups_[g].gaps;
    below.items += groups_[g].items;
  }
  for (std::size_t t = end / kGroup * kGroup; t < end; ++t) {
    below.gaps += gaps_[t];
    below.items += present_[t];
  }
  return below;
}

void Chain::Sums::FirstPastEach(const std::uint64_t* turns, std::size_t count, std::size_t* at, Below* below) const {
  // The most whole blocks whose gaps do not exceed the turns, then the most whole groups of
  // the next block, then the items of the next group. The nodes past the last block have
  // gaps of kNever, so the descent never takes them.
  std::size_t blocks[kLanes] = {};
  for (std::size_t l = 0; l < count; ++l) below[l] = Below{0, 0};
  for (std::size_t step = top_; step > 0; step /= 2) {
    for (std::size_t l = 0; l < count; ++l) {
      const Node& node = tree_[blocks[l] + step];
      const std::uint64_t mask = 0 - static_cast<std::uint64_t>(below[l].gaps + node.gaps <= turns[l]);
      blocks[l] += step & mask;
      below[l].gaps += node.gaps & mask;
      below[l].items += node.items & mask;
    }
  }
  // Each scan in step too: the groups of every search, then their items.
  std::size_t group[kLanes];
  for (std::size_t l = 0; l < count; ++l) {
    const Node* groups = &groups_[blocks[l] * kGroupsPerBlock];
    const auto groupGaps = [groups](std::size_t k) { return groups[k].gaps; };
    const auto groupItems = [groups](std::size_t k) { return groups[k].items; };
    group[l] = blocks[l] * kGroupsPerBlock + TakeWithin(groupGaps, groupItems, kGroupsPerBlock, turns[l], below[l]);
  }
  for (std::size_t l = 0; l < count; ++l) {
    const std::uint64_t* gaps = gaps_ + group[l] * kGroup;
    const unsigned char* present = present_ + group[l] * kGroup;
    const auto itemGaps = [gaps](std::size_t k) { return gaps[k]; };
    const auto itemPresent = [present](std::size_t k) { return std::uint64_t{present[k]}; };
    at[l] = group[l] * kGroup + TakeWithin(itemGaps, itemPresent, kGroup, turns[l], below[l]);
  }
}

std::size_t Chain::PresentAtOrBelow(std::size_t at) {
  std::size_t x = at + 1;
  while (link_[x] != x) {
    link_[x] = link_[link_[x]];
    x = link_[x];
  }
  return x;
}

void Chain::Run(const Tree& tree, std::size_t node, Item* items, std::size_t s, std::size_t* out,
                std::vector<std::size_t>* places, std::vector<Spill>* spills) {
  tree_ = &tree;
  items_ = items;
  out_ = out;
  places_ = places;
  spills_ = spills;
  cursor_ = 0;
  Load(items, s, tree.nodes[node].lo);
  for (;;) {
    const TreeNode& at = tree.nodes[node];
    const std::size_t heavy = tree.HeaviestKid(at);
    const TreeKid& kid = tree.kids[at.firstKid + heavy];
    const std::size_t light = (at.hi - at.lo) - (tree_->KidEnd(at, heavy) - kid.lo);
    bool walked = kHeavy * light <= at.hi - at.lo;
    if (walked) {
      CollectLights(at, heavy);
      walked = at.parallel ? Parallel(at) : Series(at, heavy);
    }
    if (!walked) {
      Unload(node);
      return;
    }
    Settle(at, heavy);
    Remove(!at.parallel, heavy);
    if (!tree.Ties(kid)) {
      WriteOut(kid);
      return;
    }
    node = kid.node;
  }
}

void Chain::Load(const Item* items, std::size_t s, std::size_t lo) {
  size_ = s;
  lo_ = lo;
  pos_.resize(s);
  gap_.resize(s + Sums::kGroup);
  atOfPos_.resize(s);
  for (std::size_t t = 0; t < s; ++t) {
    pos_[t] = items[t].pos;
    gap_[t] = items[t].gap;
    atOfPos_[items[t].pos - lo] = t;
  }
  std::fill(gap_.begin() + static_cast<std::ptrdiff_t>(s), gap_.end(), Sums::kNever);
  presentFlag_.assign(s + Sums::kGroup, 0);
  std::fill_n(presentFlag_.begin(), s, 1);
  freeFlag_.assign(s, 1);
  sums_.Build(gap_, presentFlag_, s);
  link_.resize(s + 1);
  for (std::size_t x = 0; x <= s; ++x) link_[x] = x;
  free_.Reset(s);
  free_.FillOnes();
}

void Chain::CollectLights(const TreeNode& node, std::size_t heavy) {
  lights_.clear();
  const TreeKid* kids = &tree_->kids[node.firstKid];
  for (std::size_t k = 0; k < node.kidCount; ++k) {
    if (k == heavy) continue;
    for (std::size_t pos = kids[k].lo; pos < tree_->KidEnd(node, k); ++pos)
      lights_.push_back(Light{atOfPos_[pos - lo_], k});
  }
  std::sort(lights_.begin(), lights_.end(), [](const Light& a, const Light& b) { return a.at < b.at; });
  const std::size_t m = node.kidCount;
  kidFirst_.assign(m + 1, 0);
  for (const Light& light : lights_) ++kidFirst_[light.kid + 1];
  for (std::size_t k = 0; k < m; ++k) kidFirst_[k + 1] += kidFirst_[k];
  byKid_.resize(lights_.size());
  lastOf_.assign(kidFirst_.begin(), kidFirst_.end() - 1);
  for (std::size_t i = 0; i < lights_.size(); ++i) byKid_[lastOf_[lights_[i].kid]++] = i;
  lightPlace_.resize(lights_.size());
  lightGap_.assign(lights_.size(), 0);
}

// Series: child k's outputs take the block of places after the texts of the children
// below it. Its gaps as the node-by-node sort counts them: an item's key is the gaps of
// the items before it plus the items before it of lower children, and its gap the key of
// its child's next item (or of the end) less its own. Before a light, the heavy items are
// the items present less the lights before it.
bool Chain::Series(const TreeNode& node, std::size_t heavy) {
  const std::size_t m = node.kidCount;
  std::size_t offset = 0;
  for (std::size_t k = 0; k < m; ++k) {
    const std::size_t size = tree_->KidEnd(node, k) - tree_->kids[node.firstKid + k].lo;
    if (k != heavy) {
      for (std::size_t j = kidFirst_[k]; j < kidFirst_[k + 1]; ++j) lightPlace_[byKid_[j]] = offset + j - kidFirst_[k];
    }
    offset += size;
  }
  lower_.Reset(m);
  lastOf_.assign(m, kNone);
  lastKey_.resize(m);
  const auto keyOf = [&](std::size_t k, std::uint64_t gaps, std::size_t heavyBefore) {
    return gaps + static_cast<std::uint64_t>(lower_.Prefix(k)) + (heavy < k ? heavyBefore : 0);
  };
  for (std::size_t i = 0; i < lights_.size(); ++i) {
    const auto [at, k] = lights_[i];
    if (tree_->Ties(tree_->kids[node.firstKid + k])) {
      const Sums::Below below = sums_.Prefix(at);
      const std::uint64_t key = keyOf(k, below.gaps, static_cast<std::size_t>(below.items) - i);
      if (lastOf_[k] != kNone) lightGap_[lastOf_[k]] = key - lastKey_[k];
      lastOf_[k] = i;
      lastKey_[k] = key;
    }
    lower_.Add(k, 1);
  }
  const Sums::Below all = sums_.Prefix(size_);
  const std::size_t heavyCount = static_cast<std::size_t>(all.items) - lights_.size();
  for (std::size_t k = 0; k < m; ++k) {
    if (lastOf_[k] != kNone) lightGap_[lastOf_[k]] = keyOf(k, all.gaps, heavyCount) - lastKey_[k];
  }
  return true;
}

// Parallel: the queue as a tape. Each join and each turn writes one slot at the tape's
// end, and each turn reads one from its front, so after b turns the front is tape place b,
// and a slot written at place b is read (credited one turn, written again at the end) by
// turn b. A light slot joins at place (items before it) + (turns before it); the turns of
// item e are read while the tape's end stays e's items joined on, so a slot met by them
// comes round again every that many turns. The final queue starts at the tape's place
// (all turns), so a slot that is never read again ends at its place less that.
bool Chain::Parallel(const TreeNode& node) {
  const std::uint64_t total = sums_.Prefix(size_).gaps;
  const std::size_t budget = (node.hi - node.lo) / 4 + 16;
  credits_.clear();
  // Up to kLanes lights go round at once, their searches side by side: each lane's light
  // and the tape place its slot is at.
  std::size_t light[Sums::kLanes];
  std::uint64_t place[Sums::kLanes];
  std::size_t lanes = 0;
  std::size_t next = 0;
  const auto fill = [&] {
    for (; lanes < Sums::kLanes && next < lights_.size(); ++next) {
      const Sums::Below before = sums_.Prefix(lights_[next].at);
      const std::uint64_t b = before.items + before.gaps;
      if (b >= total) {
        lightPlace_[next] = static_cast<std::size_t>(b - total);
      } else {
        light[lanes] = next;
        place[lanes++] = b;
      }
    }
  };
  for (fill(); lanes > 0; fill()) {
    // The item whose turns reach each slot's tape place: the first whose gaps up to it pass
    // it. It has turns, so it is present.
    std::size_t reached[Sums::kLanes];
    Sums::Below below[Sums::kLanes];
    sums_.FirstPastEach(place, lanes, reached, below);
    // From the last lane down, so that a finished lane takes the place of one already seen.
    for (std::size_t l = lanes; l-- > 0;) {
      const std::size_t e = reached[l];
      const std::uint64_t joined = below[l].items + 1;
      const std::uint64_t end = below[l].gaps + gap_[e];
      const std::uint64_t count = (end - 1 - place[l]) / joined + 1;
      credits_.push_back(Credit{e, static_cast<std::size_t>(count), light[l]});
      place[l] += count * joined;
      if (place[l] >= total) {
        lightPlace_[light[l]] = static_cast<std::size_t>(place[l] - total);
        --lanes;
        light[l] = light[lanes];
        place[l] = place[lanes];
      }
    }
    // Beyond this many, walking the node by node is the cheaper.
    if (credits_.size() > budget) return false;
  }
  // A light child's gaps: the turns its slots received, each for the child's last item
  // that joined before them.
  for (const Credit& credit : credits_) {
    const std::size_t k = lights_[credit.light].kid;
    if (!tree_->Ties(tree_->kids[node.firstKid + k])) continue;
    const std::size_t* first = &byKid_[kidFirst_[k]];
    const std::size_t* last = &byKid_[kidFirst_[k + 1]];
    const std::size_t* after =
        std::upper_bound(first, last, credit.at, [this](std::size_t at, std::size_t i) { return at < lights_[i].at; });
    lightGap_[after[-1]] += credit.count;
  }
  return true;
}

void Chain::Settle(const TreeNode& node, std::size_t heavy) {
  taken_.clear();
  for (std::size_t k = 0; k < node.kidCount; ++k) {
    if (k == heavy || kidFirst_[k] == kidFirst_[k + 1]) continue;
    const TreeKid& kid = tree_->kids[node.firstKid + k];
    const std::size_t* members = &byKid_[kidFirst_[k]];
    const std::size_t count = kidFirst_[k + 1] - kidFirst_[k];
    sortedPlaces_.resize(count);
    for (std::size_t j = 0; j < count; ++j) sortedPlaces_[j] = lightPlace_[members[j]];
    std::sort(sortedPlaces_.begin(), sortedPlaces_.end());
    for (std::size_t& place : sortedPlaces_) place = FreePlace(place);
    taken_.insert(taken_.end(), sortedPlaces_.begin(), sortedPlaces_.end());
    if (!tree_->Ties(kid)) {
      for (std::size_t j = 0; j < count; ++j) out_[sortedPlaces_[j]] = kid.lo + j;
      continue;
    }
    const std::size_t begin = cursor_;
    cursor_ += count;
    for (std::size_t j = 0; j < count; ++j) {
      items_[begin + j] = Item{pos_[lights_[members[j]].at], lightGap_[members[j]]};
    }
    const std::size_t mark = places_->size();
    places_->insert(places_->end(), sortedPlaces_.begin(), sortedPlaces_.end());
    spills_->push_back(Spill{kid, begin, count, mark});
  }
}

void Chain::Remove(bool series, std::size_t heavy) {
  for (const Light& light : lights_) {
    const std::size_t at = light.at;
    sums_.Add(at, -static_cast<std::int64_t>(gap_[at]), -1);
    presentFlag_[at] = 0;
    link_[at + 1] = at;
  }
  // Adds `delta` to the gap of the last heavy item at or below `at`, if there is one.
  const auto moveTo = [this](std::size_t at, std::int64_t delta) {
    const std::size_t to = PresentAtOrBelow(at);
    if (to == 0 || delta == 0) return;
    gap_[to - 1] = static_cast<std::uint64_t>(static_cast<std::int64_t>(gap_[to - 1]) + delta);
    sums_.Add(to - 1, delta, 0);
  };
  for (const auto [at, k] : lights_) {
    const std::uint64_t beats = series && k < heavy ? 1 : 0;
    // The item before: at - 1, or none for the first.
    if (at > 0) moveTo(at - 1, static_cast<std::int64_t>(gap_[at] + beats));
    gap_[at] = 0;
  }
  for (const Credit& credit : credits_) moveTo(credit.at, -static_cast<std::int64_t>(credit.count));
  credits_.clear();
  for (const std::size_t place : taken_) {
    free_.Add(place, -1);
    freeFlag_[place] = 0;
  }
}

void Chain::Unload(std::size_t node) {
  const std::size_t begin = cursor_;
  for (std::size_t t = 0; t < size_; ++t) {
    if (presentFlag_[t] != 0) items_[cursor_++] = Item{pos_[t], gap_[t]};
  }
  const std::size_t mark = places_->size();
  for (std::size_t q = 0; q < size_; ++q) {
    if (freeFlag_[q] != 0) places_->push_back(q);
  }
  spills_->push_back(Spill{TreeKid{tree_->nodes[node].lo, node}, begin, cursor_ - begin, mark});
}

void Chain::WriteOut(const TreeKid& kid) {
  std::size_t pos = kid.lo;
  for (std::size_t q = 0; q < size_; ++q) {
    if (freeFlag_[q] != 0) out_[q] = pos++;
  }
}

}  // namespace lindqar::exchange
