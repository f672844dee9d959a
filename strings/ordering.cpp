// Sorting string lists and arrays: byte order, order ignoring case, natural order.
//
// The list sorts are defined by an exchange sort: for each position i in turn, every later
// item that passes a swap test against the item held at i trades places with it. Its
// result is the plain sorted order whenever no two different texts tie under the test, and
// then an O(n log n) sort gives it. With ties the exchange sort leaves tied items in an
// order of its own, which callers see (case variants ignoring case, ties of natural order),
// so those inputs run the exchange sort itself, on a contiguous copy of the list.
#include <lindqar/strings.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "strings/natural_compare.h"

namespace lindqar {
namespace {

using Texts = std::vector<const CString*>;
using Order = std::vector<std::uint32_t>;

// The platform's case-sensitive order: bytes unsigned, a prefix before the longer text.
bool ByteLess(const CString& a, const CString& b) { return a.str() < b.str(); }

unsigned char FoldedByte(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

// The platform's case-insensitive comparison: both texts as lower case (ASCII letters).
int CompareFolded(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = FoldedByte(a[i]);
    const unsigned char y = FoldedByte(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The exchange sort exactly as defined: `items[i]` is the held item, and each later item
// for which swapTest(held, item) holds takes its place.
template <class T, class SwapTest>
void ExchangeSort(std::vector<T>& items, SwapTest swapTest) {
  const std::size_t n = items.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (swapTest(items[i], items[j])) std::swap(items[i], items[j]);
    }
  }
}

Order Identity(std::size_t n) {
  Order order(n);
  for (std::size_t k = 0; k < n; ++k) order[k] = static_cast<std::uint32_t>(k);
  return order;
}

// Reorders the list's texts: `arrange` sees the texts in list order and returns, for each
// node from the head, the index of the text that goes there. The nodes stay in place, only
// texts move. Everything that may allocate happens before the first text moves, so an
// exhausted memory leaves the list as it was.
template <class Arrange>
void RearrangeTexts(CStringList& list, Arrange arrange) {
  const std::size_t n = static_cast<std::size_t>(list.GetCount());
  if (n < 2) return;
  std::vector<CString*> nodes;
  nodes.reserve(n);
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) nodes.push_back(&list.GetNext(pos));
  const Texts texts(nodes.begin(), nodes.end());
  const Order order = arrange(texts);
  std::vector<CString> moved(n);
  for (std::size_t k = 0; k < n; ++k) moved[k] = std::move(*nodes[order[k]]);
  for (std::size_t k = 0; k < n; ++k) *nodes[k] = std::move(moved[k]);
}

Order SortedOrder(const Texts& texts, bool (*less)(const CString&, const CString&)) {
  Order order = Identity(texts.size());
  std::sort(order.begin(), order.end(),
            [&](std::uint32_t x, std::uint32_t y) { return less(*texts[x], *texts[y]); });
  return order;
}

bool FoldedLess(const CString& a, const CString& b) { return CompareFolded(a.str(), b.str()) < 0; }

// Ignoring case: case variants tie. Ranks of the tie classes stand in for the texts in the
// exchange sort, so each of its steps is one integer comparison.
Order FoldedExchangeOrder(const Texts& texts) {
  const Order sorted = SortedOrder(texts, FoldedLess);
  bool tied = false;
  for (std::size_t k = 1; k < sorted.size() && !tied; ++k) {
    const std::string& prev = texts[sorted[k - 1]]->str();
    const std::string& next = texts[sorted[k]]->str();
    tied = prev != next && CompareFolded(prev, next) == 0;
  }
  if (!tied) return sorted;

  struct Ranked {
    std::uint32_t rank;
    std::uint32_t index;
  };
  std::vector<Ranked> items(texts.size());
  std::uint32_t rank = 0;
  for (std::size_t k = 0; k < sorted.size(); ++k) {
    if (k > 0 && CompareFolded(texts[sorted[k - 1]]->str(), texts[sorted[k]]->str()) != 0) ++rank;
    items[sorted[k]] = Ranked{rank, sorted[k]};
  }
  ExchangeSort(items, [](const Ranked& held, const Ranked& item) { return held.rank > item.rank; });
  Order order(items.size());
  for (std::size_t k = 0; k < items.size(); ++k) order[k] = items[k].index;
  return order;
}

bool NaturalLess(const CString& a, const CString& b) { return natural::AfterB(b, a); }

// Natural order of a list. Natural comparison A decides only where natural comparison B
// decides the same way, so B (a strict weak order) sorts. When every neighbour in that
// order is an identical text or strictly before the next under A, no two different texts
// of the list tie under A at all (a tie between any two would show between neighbours
// between them), A orders the list as B does, and the exchange sort's result is the
// sorted order (reversed for descending). Otherwise the exchange sort runs.
Order NaturalExchangeOrder(const Texts& texts, bool ascending) {
  Order sorted = SortedOrder(texts, NaturalLess);
  bool tied = false;
  for (std::size_t k = 1; k < sorted.size() && !tied; ++k) {
    const CString& prev = *texts[sorted[k - 1]];
    const CString& next = *texts[sorted[k]];
    tied = prev.str() != next.str() && !natural::AfterA(next, prev);
  }
  if (!tied) {
    if (!ascending) std::reverse(sorted.begin(), sorted.end());
    return sorted;
  }
  Order order = Identity(texts.size());
  ExchangeSort(order, [&](std::uint32_t held, std::uint32_t item) {
    // Descending swaps whenever the held text is not after: ties trade places too.
    return natural::AfterA(*texts[held], *texts[item]) == ascending;
  });
  return order;
}

}  // namespace

void qevSortStrings(CStringList* list, int caseSensitive) {
  if (list == nullptr) return;
  if (caseSensitive != 0) {
    // Texts that compare equal are identical, so the sorted order is the only result.
    RearrangeTexts(*list, [](const Texts& texts) { return SortedOrder(texts, ByteLess); });
  } else {
    RearrangeTexts(*list, FoldedExchangeOrder);
  }
}

void qevQuickSortStrings(CStringArray& array, int last) {
  if (last < 1) return;
  // The first element the partition reads is the last one: out of range, nothing moves.
  if (last >= array.GetSize()) AfxThrowInvalidArgException();
  // Elements that compare equal are identical texts, so every correct sort leaves what the
  // last-element quicksort leaves; this one is bounded in time and stack.
  CString* data = array.GetData();
  std::sort(data, data + last + 1, ByteLess);
}

void qevAlphaSortStrings(CStringList* list, int ascending) {
  if (list == nullptr) return;
  RearrangeTexts(*list, [ascending](const Texts& texts) { return NaturalExchangeOrder(texts, ascending != 0); });
}

}  // namespace lindqar
