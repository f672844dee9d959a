// SPDX-License-Identifier: MIT
// Reference forms of the orderings, written as directly as their definitions read: natural
// comparisons A and B (recursive, by index), the exchange sort that reaches every item
// through the list's find-by-position operation (and the same passes over a vector, for
// lists of thousands), and the last-element-pivot quicksort. They are slow and recurse
// without bound on purpose; the tests run them on small inputs only and compare the
// library's fast forms against them.
#ifndef LINDQAR_TESTS_STRINGS_REFERENCE_ORDERING_H
#define LINDQAR_TESTS_STRINGS_REFERENCE_ORDERING_H

#include <lindqar/platform.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace lindqar::test {

// Lists of texts that may hold zero bytes inside: every byte of each text goes in and
// comes out (the platform's string keeps its length; a zero-terminated copy would not).
inline void FillBytes(CStringList& list, const std::vector<std::string>& items) {
  for (const std::string& s : items) list.AddTail(CString(s.data(), static_cast<int>(s.size())));
}

inline std::vector<std::string> ItemBytes(const CStringList& list) {
  std::vector<std::string> out;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) out.push_back(list.GetNext(pos).str());
  return out;
}

inline bool RefDigit(char c) { return c >= '0' && c <= '9'; }

inline int RefWeight(char ch) {
  const unsigned char c = static_cast<unsigned char>(ch);
  if (c == 0 || c == '/' || c == '[' || c == '\\') return 0;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
  return c;
}

// The digit runs at i and j, shared by A and B: leading zeros are skipped, then the digits
// both runs still share; each side then scores the weight of the byte where they part plus
// 1000 for every digit left in its run. The higher score sorts after; equal scores go on
// with `again` on what follows the two runs.
template <class Again>
bool RefDigitRuns(const char* s, std::size_t i, const char* t, std::size_t j, Again again) {
  while (s[i] == '0') ++i;
  while (t[j] == '0') ++j;
  while (RefDigit(s[i]) && RefDigit(t[j]) && s[i] == t[j]) {
    ++i;
    ++j;
  }
  long long scoreS = RefWeight(s[i]);
  std::size_t endS = i;
  for (; RefDigit(s[endS]); ++endS) scoreS += 1000;
  long long scoreT = RefWeight(t[j]);
  std::size_t endT = j;
  for (; RefDigit(t[endT]); ++endT) scoreT += 1000;
  if (scoreS == scoreT) return again(s + endS, t + endT);
  return scoreS > scoreT;
}

// Where A and B start to compare: the end of the common prefix of bytes that `same`
// accepts, moved back to the first digit of a digit run it ends in, so that a number is
// compared whole. The position is the same in both texts.
template <class Same>
std::size_t RefPrefix(const char* s, const char* t, Same same) {
  std::size_t i = 0;
  long run = -1;
  while (s[i] != '\0' && same(s[i], t[i])) {
    if (!RefDigit(s[i])) {
      run = -1;
    } else if (run < 0) {
      run = static_cast<long>(i);
    }
    ++i;
  }
  return run >= 0 ? static_cast<std::size_t>(run) : i;
}

// Natural comparison A: true when s sorts after t.
inline bool RefAfterA(const char* s, const char* t) {
  const std::size_t i = RefPrefix(s, t, [](char x, char y) { return x == y; });
  if (!RefDigit(s[i]) || !RefDigit(t[i])) return RefWeight(s[i]) > RefWeight(t[i]);
  return RefDigitRuns(s, i, t, i, RefAfterA);
}

// Natural comparison B: true when s sorts after t.
inline bool RefAfterB(const char* s, const char* t) {
  const std::size_t i = RefPrefix(s, t, [](char x, char y) { return y != '\0' && RefWeight(x) == RefWeight(y); });
  if (!RefDigit(s[i]) || !RefDigit(t[i])) {
    bool after = RefWeight(s[i]) > RefWeight(t[i]);
    if (!after && s[i] != '\0' && t[i] == '\0') after = true;
    return after;
  }
  return RefDigitRuns(s, i, t, i, RefAfterB);
}

// The exchange sort over list positions: swapTest(held, item) decides each exchange.
template <class SwapTest>
void RefExchangeSort(CStringList& list, SwapTest swapTest) {
  const int n = static_cast<int>(list.GetCount());
  for (int i = 0; i <= n - 2; ++i) {
    CString held = list.GetAt(list.FindIndex(i));
    for (int j = i + 1; j <= n - 1; ++j) {
      CString item = list.GetAt(list.FindIndex(j));
      if (swapTest(held, item)) {
        list.SetAt(list.FindIndex(i), item);
        list.SetAt(list.FindIndex(j), held);
        held = item;
      }
    }
  }
}

// The same passes over a vector: O(n^2) swap tests instead of O(n^3) list steps.
template <class SwapTest>
void RefExchangeSort(std::vector<std::string>& items, SwapTest swapTest) {
  const std::size_t n = items.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (swapTest(items[i], items[j])) std::swap(items[i], items[j]);
    }
  }
}

// Byte order of two whole texts, zero bytes included, bytes unsigned; folded, with A-Z read
// as a-z.
inline std::string RefFolded(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

inline void RefSortStrings(CStringList& list, int caseSensitive) {
  RefExchangeSort(list, [caseSensitive](const CString& held, const CString& item) {
    return caseSensitive != 0 ? held.str().compare(item.str()) > 0
                              : RefFolded(held.str()).compare(RefFolded(item.str())) > 0;
  });
}

inline void RefAlphaSortStrings(CStringList& list, int ascending) {
  RefExchangeSort(list, [ascending](const CString& held, const CString& item) {
    const bool after = RefAfterA(held, item);
    return ascending != 0 ? after : !after;
  });
}

inline void RefAlphaSortStrings(std::vector<std::string>& items, int ascending) {
  RefExchangeSort(items, [ascending](const std::string& held, const std::string& item) {
    const bool after = RefAfterA(held.c_str(), item.c_str());
    return ascending != 0 ? after : !after;
  });
}

// The quicksort's partition of lo..hi, case-sensitive, pivot the last element.
inline void RefPartition(CStringArray& a, int lo, int hi) {
  if (lo >= hi) return;
  const CString pivot = a.GetAt(hi);
  int i = lo - 1;
  int j = hi;
  for (;;) {
    ++i;
    while (a.GetAt(i).Compare(pivot) < 0) ++i;
    while (j > i) {
      --j;
      if (!(a.GetAt(j).Compare(pivot) > 0)) break;
    }
    if (i < j) {
      const CString t = a.GetAt(i);
      a.SetAt(i, a.GetAt(j));
      a.SetAt(j, t);
      continue;
    }
    const CString t = a.GetAt(i);
    a.SetAt(i, a.GetAt(hi));
    a.SetAt(hi, t);
    RefPartition(a, lo, i - 1);
    RefPartition(a, i + 1, hi);
    return;
  }
}

}  // namespace lindqar::test

#endif  // LINDQAR_TESTS_STRINGS_REFERENCE_ORDERING_H
