// SPDX-License-Identifier: MIT
// The token order of natural comparison A and the tree of series and parallel nodes over
// it. Neighbours in token order part at some token; where they part is a level: 2d after
// d common tokens when the next differ in weight, 2d + 1 when they weigh the same (the
// texts tie), and deeper than any other for identical texts. The tree is the Cartesian tree of
// those levels, built with a stack: a node of level L spans neighbours that part at L or
// above, its children are cut where they part at exactly L, and odd levels are parallel.
// Texts that A reads as the same but that differ after a zero byte part at a level of
// their own, deeper than any that tokens give and shallower than identical texts: tied.
#include "strings/sorting/natural_tree.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/prefetch.h"
#include "strings/sorting/lcp_merge_sort.h"
#include "strings/sorting/natural_compare.h"
#include "strings/sorting/sort_keys.h"

namespace lindqar::natural {
namespace {

// The level of two identical texts: deeper than any other.
constexpr std::uint32_t kIdentical = static_cast<std::uint32_t>(-1);
// The level of two texts that A reads as the same, different after a zero byte: odd, so
// tied, and below every level of tokens.
constexpr std::uint32_t kPastZero = kIdentical - 2;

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

// The identical bytes of two texts from `from` on, up to the first zero byte: where they
// end. Eight bytes at a time while both texts have them.
std::size_t IdenticalUpTo(std::string_view first, std::string_view second, std::size_t from) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  const std::size_t common = std::min(first.size(), second.size());
  std::size_t i = from;
  for (; i + 8 <= common; i += 8) {
    std::uint64_t u;
    std::uint64_t v;
    std::memcpy(&u, first.data() + i, sizeof u);
    std::memcpy(&v, second.data() + i, sizeof v);
    if (u != v || ((u - kOnes) & ~u & kHigh) != 0) break;
  }
  // Both texts end with a zero byte, which stops the walk.
  const char* x = first.data();
  const char* y = second.data();
  while (x[i] == y[i] && x[i] != 0) ++i;
  return i;
}

// The token order: texts as sequences of tokens (a byte, or a digit run read as its
// number), compared token by token, a byte by its weight and bytes of equal weight by
// value (the end first), numbers by value. Texts of equal tokens go by their bytes, all of
// them, so that identical texts are neighbours. -1, 0 or 1; the texts are identical up to
// `from`, and `lcp` gets how far they are.
int TokenCompare(std::string_view first, std::string_view second, std::size_t from, std::size_t& lcp) {
  std::size_t start = IdenticalUpTo(first, second, from);
  lcp = start;
  // Back to a token's start: the walk below goes over the digit run again.
  while (start > 0 && IsDigit(static_cast<unsigned char>(first[start - 1]))) --start;
  const unsigned char* a = Bytes(first.data()) + start;
  const unsigned char* b = Bytes(second.data()) + start;
  for (;;) {
    if (detail::SkipCommonPrefix(a, b, detail::Identical)) return first < second ? -1 : first == second ? 0 : 1;
    if (IsDigit(*a) && IsDigit(*b)) {
      const int order = CompareNumbers(a, b);
      if (order != 0) return order;
      continue;
    }
    if (kWeight[*a] != kWeight[*b]) return kWeight[*a] < kWeight[*b] ? -1 : 1;
    return *a < *b ? -1 : 1;
  }
}

// The token order for the merge sort: the key prefixes first, the texts where they are
// equal, resumed where they are known to be identical.
struct TokenOrder {
  static constexpr bool kLexicographic = false;
  // The tree finds where neighbours part itself.
  static constexpr bool kNeighbourLcps = false;
  static constexpr bool kShortKeysDecide = false;
  static bool Less(const sortkey::Entry& a, const sortkey::Entry& b) {
    const int byKey = sortkey::ComparePrefixes(a.key, b.key);
    if (byKey != 0) return byKey < 0;
    std::size_t unused = 0;
    return TokenCompare(a.text, b.text, 0, unused) < 0;
  }
  static int Compare(const sortkey::Entry& a, const sortkey::Entry& b, std::size_t from, std::size_t& lcp) {
    const int byKey = sortkey::ComparePrefixes(a.key, b.key);
    if (byKey != 0) {
      lcp = from;
      return byKey;
    }
    return TokenCompare(a.text, b.text, from, lcp);
  }
};

// Whether any of eight bytes is a digit: a byte of w ^ "00000000" below 10.
bool HasDigit(std::uint64_t w) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  const std::uint64_t x = w ^ (kOnes * '0');
  return ((x - kOnes * 10) & ~x & (kOnes * 0x80)) != 0;
}

// Whether any of eight bytes is zero.
bool HasZero(std::uint64_t w) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  return ((w - kOnes) & ~w & (kOnes * 0x80)) != 0;
}

// Whether no text holds a digit or, before its end, a zero byte. Then every byte is a
// token, and the token order is the lexicographic order of the texts' bytes read as their
// symbols of sort_keys.h (a weight, then the byte's value; the end first).
bool AllSymbols(const sortkey::Entries& entries) {
  for (const sortkey::Entry& entry : entries) {
    const char* p = entry.text.data();
    const std::size_t size = entry.text.size();
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      std::uint64_t w;
      std::memcpy(&w, p + i, sizeof w);
      if (HasDigit(w) || HasZero(w)) return false;
    }
    for (; i < size; ++i) {
      if (IsDigit(static_cast<unsigned char>(p[i])) || p[i] == 0) return false;
    }
  }
  return true;
}

// The token order of texts that AllSymbols accepts, as a lexicographic order: the merge
// sort takes a head that shares more with the last entry written without comparing, and
// gives the exact prefix that neighbours share, which is where they part.
struct SymbolOrder {
  static constexpr bool kLexicographic = true;
  static constexpr bool kNeighbourLcps = true;
  // One symbol per byte: a text of up to 16 bytes is its key prefix.
  static constexpr bool kShortKeysDecide = true;
  static bool Less(const sortkey::Entry& a, const sortkey::Entry& b) {
    std::size_t unused = 0;
    return Compare(a, b, 0, unused) < 0;
  }
  // The texts' symbols from `from` on, `from` at most the prefix they share: -1, 0 or 1,
  // and in `lcp` the prefix they share. A byte is one symbol, so the key prefixes' first
  // differing symbol is the first differing byte.
  static int Compare(const sortkey::Entry& a, const sortkey::Entry& b, std::size_t from, std::size_t& lcp) {
    const std::size_t common = std::min(a.text.size(), b.text.size());
    if (from < sortkey::detail::kPrefixBytes) {
      const int byKey = sortkey::ComparePrefixes(a.key, b.key);
      if (byKey != 0) {
        lcp = std::min(sortkey::detail::FirstDifferingByte(a.key, b.key), common);
        return byKey;
      }
      from = std::max(from, std::min(sortkey::detail::kPrefixBytes, common));
    }
    const char* x = a.text.data();
    const char* y = b.text.data();
    std::size_t i = from;
    for (; i + 8 <= common; i += 8) {
      if (sortkey::detail::LoadBigEndian(x + i) != sortkey::detail::LoadBigEndian(y + i)) break;
    }
    while (i < common && x[i] == y[i]) ++i;
    lcp = i;
    if (i == common) return a.text.size() < b.text.size() ? -1 : a.text.size() > b.text.size() ? 1 : 0;
    const auto& ofByte = sortkey::detail::kNatural.ofByte;
    return ofByte[static_cast<unsigned char>(x[i])] < ofByte[static_cast<unsigned char>(y[i])] ? -1 : 1;
  }
};

// The tokens of from..to, which ends between tokens: a byte each, and one per digit run.
// Eight bytes at a time where they hold no digit.
std::uint32_t Tokens(const unsigned char* from, const unsigned char* to) {
  std::uint32_t tokens = 0;
  bool afterDigit = false;
  const unsigned char* p = from;
  while (p != to) {
    if (to - p >= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, sizeof w);
      if (!HasDigit(w)) {
        tokens += 8;
        p += 8;
        afterDigit = false;
        continue;
      }
    }
    const bool digit = IsDigit(*p);
    if (!digit || !afterDigit) ++tokens;
    afterDigit = digit;
    ++p;
  }
  return tokens;
}

// Moves `a` and `b`, inside `first` and `second`, over the identical bytes from there, then
// back to where a digit run began, as SkipCommonPrefix does; eight bytes at a time where
// both are as far into their texts.
void SkipIdentical(std::string_view first, std::string_view second, const unsigned char*& a, const unsigned char*& b) {
  const auto at = static_cast<std::size_t>(a - Bytes(first.data()));
  if (at != static_cast<std::size_t>(b - Bytes(second.data()))) {
    detail::SkipCommonPrefix(a, b, detail::Identical);
    return;
  }
  const unsigned char* const start = a;
  const std::size_t end = IdenticalUpTo(first, second, at);
  a += end - at;
  b += end - at;
  while (a != start && IsDigit(a[-1])) {
    --a;
    --b;
  }
}

// How two neighbours of the token order part: strictly ordered, tied under A, read as the
// same by A but different after a zero byte, or identical.
enum class Split { Ordered, Tied, PastZero, Identical };

// Two texts that A reads byte for byte alike: identical, or different after a zero byte.
Split ReadAlike(std::string_view first, std::string_view second) {
  return first == second ? Split::Identical : Split::PastZero;
}

// Where two neighbours of the token order part; with `depth`, also after how many common
// tokens.
Split Part(std::string_view first, std::string_view second, std::uint32_t* depth) {
  const unsigned char* a = Bytes(first.data());
  const unsigned char* b = Bytes(second.data());
  bool identical = true;
  for (;;) {
    const unsigned char* const start = a;
    SkipIdentical(first, second, a, b);
    if (depth != nullptr) *depth += Tokens(start, a);
    if (IsDigit(*a) && IsDigit(*b)) {
      const unsigned char* runA = a;
      const unsigned char* runB = b;
      if (CompareNumbers(a, b) != 0) return Split::Ordered;
      identical = identical && a - runA == b - runB;
      if (depth != nullptr) ++*depth;
      continue;
    }
    if (*a == 0 && *b == 0) return identical ? ReadAlike(first, second) : Split::Tied;
    return kWeight[*a] != kWeight[*b] ? Split::Ordered : Split::Tied;
  }
}

// The nodes from the levels between neighbours, levels[k] between positions k - 1 and k.
// The children of the nodes still open wait on one stack, each node's above its parent's,
// and move to tree.kids when the node closes: so each node's children are contiguous.
void BuildNodes(const std::vector<std::uint32_t>& levels, Tree& tree) {
  const std::size_t n = levels.size();
  struct Open {
    std::size_t node;
    std::uint32_t level;
    // Where its children begin on the waiting stack.
    std::size_t base;
  };
  std::vector<Open> open;
  std::vector<TreeKid> waiting;
  tree.kids.reserve(2 * n);
  auto attach = [&](const TreeKid& kid) {
    waiting.push_back(kid);
    if (tree.Ties(kid)) tree.nodes[open.back().node].ties = true;
  };
  auto close = [&](std::size_t hi) {
    const Open top = open.back();
    open.pop_back();
    TreeNode& node = tree.nodes[top.node];
    node.hi = hi;
    node.firstKid = tree.kids.size();
    node.kidCount = waiting.size() - top.base;
    tree.kids.insert(tree.kids.end(), waiting.begin() + static_cast<std::ptrdiff_t>(top.base), waiting.end());
    waiting.resize(top.base);
    return TreeKid{node.lo, top.node};
  };
  TreeKid last{0, kNoNode};
  for (std::size_t k = 1; k < n; ++k) {
    const std::uint32_t level = levels[k];
    while (!open.empty() && open.back().level > level) {
      attach(last);
      last = close(k);
    }
    if (open.empty() || open.back().level != level) {
      const bool parallel = level % 2 == 1;
      tree.nodes.push_back(TreeNode{parallel, parallel && level != kIdentical, last.lo, 0, 0, 0});
      open.push_back(Open{tree.nodes.size() - 1, level, waiting.size()});
    }
    attach(last);
    last = TreeKid{k, kNoNode};
  }
  while (!open.empty()) {
    attach(last);
    last = close(n);
  }
  tree.root = last;
}

}  // namespace

namespace {

// The weight of the symbol of each byte that is no digit: its byte's.
constexpr std::array<unsigned char, 256> MakeSymbolWeights() {
  std::array<unsigned char, 256> weights{};
  for (int c = 0; c < 256; ++c) {
    if (c < '0' || c > '9') weights[sortkey::detail::kNatural.ofByte[c]] = kWeight[c];
  }
  return weights;
}
constexpr std::array<unsigned char, 256> kSymbolWeight = MakeSymbolWeights();

// Symbol i of a key prefix (i below 16).
unsigned char KeySymbol(const sortkey::KeyPrefix& key, std::size_t i) {
  const std::uint64_t half = i < 8 ? key.high : key.low;
  return static_cast<unsigned char>(half >> (56 - 8 * (i % 8)));
}

// The level at which two neighbours that AllSymbols accepts part, `lcp` the prefix they
// share: identical when both end there; else after lcp tokens, tied when the bytes there
// weigh the same. Within the first 16 bytes the key prefixes hold the bytes' symbols.
std::uint32_t SymbolLevel(const sortkey::Entry& first, const sortkey::Entry& second, std::size_t lcp) {
  unsigned char x = 0;
  unsigned char y = 0;
  if (lcp < sortkey::detail::kPrefixBytes) {
    const unsigned char a = KeySymbol(first.key, lcp);
    const unsigned char b = KeySymbol(second.key, lcp);
    if (a == b) return kIdentical;
    x = kSymbolWeight[a];
    y = kSymbolWeight[b];
  } else {
    const auto a = static_cast<unsigned char>(lcp < first.text.size() ? first.text[lcp] : 0);
    const auto b = static_cast<unsigned char>(lcp < second.text.size() ? second.text[lcp] : 0);
    if (a == b) return kIdentical;
    x = kWeight[a];
    y = kWeight[b];
  }
  const auto depth = static_cast<std::uint32_t>(lcp);
  return x == y ? 2 * depth + 1 : 2 * depth;
}

// Sorts texts that AllSymbols accepts into tree.order and gives the levels between
// neighbours: they part where their shared prefix ends (SymbolLevel). The sort's scratch
// goes on return.
std::vector<std::uint32_t> SortBySymbols(sortkey::Entries& sorted, Tree& tree) {
  const std::size_t n = sorted.size();
  sortkey::LcpMergeSort<SymbolOrder> sort;
  sort.Run(sorted);
  tree.order.resize(n);
  for (std::size_t k = 0; k < n; ++k) tree.order[k] = sorted[k].index;
  std::vector<std::uint32_t> levels(n, 0);
  for (std::size_t k = 1; k < n; ++k) {
    // The bytes where neighbours part past their key prefixes lie all over the list:
    // fetched a few ahead.
    if (k + sortkey::kPrefetchAhead < n) {
      const std::size_t ahead = k + sortkey::kPrefetchAhead;
      const std::string_view text = sorted[ahead].text;
      if (sort.Lcp(ahead) >= sortkey::detail::kPrefixBytes) {
        prefetch::Ahead(text.data() + std::min(sort.Lcp(ahead), text.size()), 0);
      }
    }
    levels[k] = SymbolLevel(sorted[k - 1], sorted[k], sort.Lcp(k));
    tree.ties = tree.ties || (levels[k] != kIdentical && levels[k] % 2 == 1);
  }
  return levels;
}

// The entries (and, with the sort, its scratch) are given back before the nodes are
// built: the sort's peak of memory is lower, and the nodes reuse pages just freed rather
// than fresh ones, which cost the most to fault in (the first sort of 10^6 long texts in a
// process took a tenth of a second less).
void Release(sortkey::Entries& entries) { sortkey::Entries().swap(entries); }

// The tree of texts that AllSymbols accepts.
Tree BuildSymbolTree(sortkey::Entries sorted) {
  Tree tree;
  const std::vector<std::uint32_t> levels = SortBySymbols(sorted, tree);
  Release(sorted);
  if (tree.ties) BuildNodes(levels, tree);
  return tree;
}

}  // namespace

Tree BuildTree(sortkey::Entries entries) {
  if (AllSymbols(entries)) return BuildSymbolTree(std::move(entries));
  sortkey::Entries sorted = std::move(entries);
  const std::size_t n = sorted.size();
  // The key prefixes settle most comparisons; the texts are read where two are equal.
  sortkey::LcpMergeSort<TokenOrder>().Run(sorted);
  Tree tree;
  tree.order.resize(n);
  for (std::size_t k = 0; k < n; ++k) tree.order[k] = sorted[k].index;
  // The neighbours' texts lie all over the list: fetched a few ahead.
  const auto fetchAhead = [&sorted, n](std::size_t k) {
    if (k + sortkey::kPrefetchAhead < n) prefetch::Ahead(sorted[k + sortkey::kPrefetchAhead].text.data(), 0);
  };
  // Ties between any two texts show between neighbours between them.
  for (std::size_t k = 1; k < n && !tree.ties; ++k) {
    fetchAhead(k);
    const Split split = Part(sorted[k - 1].text, sorted[k].text, nullptr);
    tree.ties = split == Split::Tied || split == Split::PastZero;
  }
  if (!tree.ties) return tree;
  std::vector<std::uint32_t> levels(n, 0);
  for (std::size_t k = 1; k < n; ++k) {
    fetchAhead(k);
    std::uint32_t depth = 0;
    const Split split = Part(sorted[k - 1].text, sorted[k].text, &depth);
    switch (split) {
      case Split::Identical: levels[k] = kIdentical; break;
      case Split::PastZero: levels[k] = kPastZero; break;
      case Split::Tied: levels[k] = 2 * depth + 1; break;
      case Split::Ordered: levels[k] = 2 * depth; break;
    }
  }
  Release(sorted);
  BuildNodes(levels, tree);
  return tree;
}

}  // namespace lindqar::natural
