// SPDX-License-Identifier: MIT
// Sorting string lists and arrays: byte order, order ignoring case, natural order.
//
// The list sorts are defined by an exchange sort: for each position i in turn, every later
// item that passes a swap test against the item held at i trades places with it. Its
// result is the plain sorted order whenever no two different texts tie under the test, and
// then an O(n log n) sort gives it. With ties the exchange sort leaves tied items in an
// order of its own, which callers see: case variants ignoring case (a strict weak order,
// whose result exchange_sort.cpp derives in O(n log n)) and ties of natural order (not
// transitive, but a tree of series and parallel parts, whose result natural_exchange.cpp
// derives in O(n log n)).
#include <lindqar/strings.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/large_pages.h"
#include "platform/prefetch.h"
#include "strings/sorting/exchange_sort.h"
#include "strings/sorting/lcp_merge_sort.h"
#include "strings/sorting/natural_exchange.h"
#include "strings/sorting/sort_keys.h"

namespace lindqar {
namespace {

// The texts of a list as the sorts see them (strings/sorting/sort_keys.h): sorting these
// settles most comparisons on the key prefix, in the entry itself, and reads the text only
// where two prefixes are equal.
using sortkey::Entries;
using sortkey::Entry;
using Order = std::vector<std::size_t>;
using MakeKey = sortkey::KeyPrefix (*)(std::string_view);

sortkey::KeyPrefix ByteKey(std::string_view text) { return sortkey::ByteKeyPrefix(text.data(), text.size()); }
sortkey::KeyPrefix FoldedKey(std::string_view text) { return sortkey::FoldedKeyPrefix(text.data(), text.size()); }
sortkey::KeyPrefix TokenKey(std::string_view text) { return sortkey::TokenKeyPrefix(text.data()); }

Order IndicesOf(const Entries& entries) {
  Order order(entries.size());
  for (std::size_t k = 0; k < entries.size(); ++k) order[k] = entries[k].index;
  return order;
}

// Reorders the list's texts: `arrange` sees the texts in list order, each with its key
// prefix made by `makeKey`, and returns, for each node from the head, the index of the
// text that goes there. The nodes stay in place, only texts move. Everything that may
// allocate happens before the first text moves, so an exhausted memory leaves the list as
// it was.
template <class Arrange>
void RearrangeTexts(CStringList& list, MakeKey makeKey, Arrange arrange) {
  const auto n = static_cast<std::size_t>(list.GetCount());
  if (n < 2) return;
  platform::LargeVector<CString*> nodes;
  nodes.reserve(n);
  Entries entries;
  entries.reserve(n);
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    CString& item = list.GetNext(pos);
    const std::string_view text(item.GetString(), static_cast<std::size_t>(item.GetLength()));
    entries.push_back(Entry{makeKey(text), text, nodes.size()});
    nodes.push_back(&item);
  }
  const Order order = arrange(std::move(entries));
  // Each text is read in list order and moved to its sorted place in `moved` (fetched a
  // few ahead), so that the scattered accesses fall in that one array rather than all over
  // the list's nodes: 4 to 11% less time for a whole sort of 10^5 to 10^6 short texts.
  platform::LargeVector<std::size_t> place(n);
  for (std::size_t k = 0; k < n; ++k) place[order[k]] = k;
  // Uninitialised room, each text moved in by construction and out again: no empty texts
  // made first, and no assignment that checks what it replaces.
  platform::LargePageAllocator<CString> room;
  CString* const moved = room.allocate(n);
  for (std::size_t k = 0; k < n; ++k) {
    if (k + sortkey::kPrefetchAhead < n) prefetch::Ahead(&moved[place[k + sortkey::kPrefetchAhead]], 0);
    new (&moved[place[k]]) CString(std::move(*nodes[k]));
  }
  for (std::size_t k = 0; k < n; ++k) {
    *nodes[k] = std::move(moved[k]);
    moved[k].~CString();
  }
  room.deallocate(moved, n);
}

// Ignoring case: case variants tie. The order of ignoring case is a strict weak order, so
// the exchange sort's result follows from the ranks of its tie classes.
Order FoldedExchangeOrder(Entries sorted) {
  sortkey::LcpMergeSort<sortkey::FoldedOrder> sort;
  sort.Run(sorted);
  // Neighbours are equal ignoring case when they share all of both.
  const auto foldedEqual = [&sorted, &sort](std::size_t k) {
    return sorted[k - 1].text.size() == sorted[k].text.size() && sort.Lcp(k) == sorted[k].text.size();
  };
  bool tied = false;
  for (std::size_t k = 1; k < sorted.size() && !tied; ++k) {
    tied = foldedEqual(k) && sorted[k - 1].text != sorted[k].text;
  }
  if (!tied) return IndicesOf(sorted);

  // The tie classes are the runs of neighbours equal ignoring case, each put in list order.
  std::vector<std::size_t> members(sorted.size());
  std::vector<std::size_t> start{0};
  for (std::size_t k = 0; k < sorted.size(); ++k) {
    if (k > 0 && !foldedEqual(k)) start.push_back(k);
    members[k] = sorted[k].index;
  }
  start.push_back(sorted.size());
  for (std::size_t r = 0; r + 1 < start.size(); ++r) {
    if (start[r + 1] - start[r] > 1) {
      std::sort(members.begin() + static_cast<std::ptrdiff_t>(start[r]),
                members.begin() + static_cast<std::ptrdiff_t>(start[r + 1]));
    }
  }
  return exchange::SortClasses(members, start);
}

}  // namespace

void qevSortStrings(CStringList* list, int caseSensitive) {
  if (list == nullptr) return;
  if (caseSensitive != 0) {
    // Texts that compare equal are identical, so the sorted order is the only result.
    RearrangeTexts(*list, ByteKey, [](Entries entries) {
      sortkey::LcpMergeSort<sortkey::ByteOrder>().Run(entries);
      return IndicesOf(entries);
    });
  } else {
    RearrangeTexts(*list, FoldedKey, FoldedExchangeOrder);
  }
}

void qevQuickSortStrings(CStringArray& array, int last) {
  if (last < 1) return;
  // The first element the partition reads is the last one: out of range, nothing moves.
  if (last >= array.GetSize()) AfxThrowInvalidArgException();
  // Elements that compare equal are identical texts, so every correct sort leaves what the
  // last-element quicksort leaves; this one is bounded in time and stack. Everything that
  // may allocate happens before the first element moves.
  CString* data = array.GetData();
  const auto n = static_cast<std::size_t>(last) + 1;
  Entries entries(n);
  for (std::size_t k = 0; k < n; ++k) {
    const std::string_view text(data[k].GetString(), static_cast<std::size_t>(data[k].GetLength()));
    entries[k] = Entry{ByteKey(text), text, k};
  }
  sortkey::LcpMergeSort<sortkey::ByteOrder>().Run(entries);
  std::vector<CString> moved(n);
  for (std::size_t k = 0; k < n; ++k) moved[k] = std::move(data[entries[k].index]);
  for (std::size_t k = 0; k < n; ++k) data[k] = std::move(moved[k]);
}

void qevAlphaSortStrings(CStringList* list, int ascending) {
  if (list == nullptr) return;
  // The exchange sort under natural comparison A, whose order of tied texts
  // natural_exchange.cpp derives without running its passes.
  RearrangeTexts(*list, TokenKey, [ascending](Entries entries) {
    return exchange::SortNatural(std::move(entries), ascending != 0);
  });
}

}  // namespace lindqar
