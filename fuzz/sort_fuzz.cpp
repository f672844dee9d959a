// SPDX-License-Identifier: MIT
// The sorts against the exchange sorts that define them, run step by step on small lists:
// every list sort gives the literal sort's order (a permutation of its texts, ties where
// the literal sort leaves them), and the array quicksort what the last-element quicksort
// leaves. The natural comparisons themselves go against their recursive reference forms.
//
// Input: a byte choosing the flags, then up to 48 texts separated by line feeds. With the
// flags' top bit set, each byte 0x01 of the texts stands for a zero byte inside the text:
// the list sorts then get items that compare as the text before the zero byte but are
// items of their own.
#include <lindqar/strings.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "tests/strings/reference_ordering.h"
#include "tests/support/containers.h"

namespace {

using lindqar::fuzz::Require;
using lindqar::test::FillBytes;
using lindqar::test::ItemBytes;
using lindqar::test::Strings;

bool SameTexts(Strings a, Strings b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lindqar::fuzz::Input input(data, size);
  const std::uint8_t flags = input.byte();
  Strings texts = input.texts('\n', 48);
  if ((flags & 0x80) != 0) {
    for (std::string& text : texts) std::replace(text.begin(), text.end(), '\x01', '\0');
  }

  const int caseSensitive = flags & 1;
  CStringList sorted, reference;
  FillBytes(sorted, texts);
  FillBytes(reference, texts);
  lindqar::qevSortStrings(&sorted, caseSensitive);
  lindqar::test::RefSortStrings(reference, caseSensitive);
  Require(SameTexts(ItemBytes(sorted), texts), "SortStrings keeps the texts");
  Require(ItemBytes(sorted) == ItemBytes(reference), "SortStrings as the exchange sort");

  const int ascending = (flags >> 1) & 1;
  CStringList natural, naturalReference;
  FillBytes(natural, texts);
  FillBytes(naturalReference, texts);
  lindqar::qevAlphaSortStrings(&natural, ascending);
  lindqar::test::RefAlphaSortStrings(naturalReference, ascending);
  Require(SameTexts(ItemBytes(natural), texts), "AlphaSortStrings keeps the texts");
  Require(ItemBytes(natural) == ItemBytes(naturalReference), "AlphaSortStrings as the exchange sort");

  if (!texts.empty()) {
    const int last = static_cast<int>((flags >> 2) & 0x1F) % static_cast<int>(texts.size());
    CStringArray array, arrayReference;
    // The arrays take the texts up to a zero byte: the quicksort is checked on plain texts.
    for (const std::string& text : texts) {
      array.Add(text.c_str());
      arrayReference.Add(text.c_str());
    }
    lindqar::qevQuickSortStrings(array, last);
    if (last >= 1) lindqar::test::RefPartition(arrayReference, 0, last);
    for (INT_PTR i = 0; i < array.GetSize(); ++i) {
      Require(array.GetAt(i) == arrayReference.GetAt(i), "QuickSortStrings as the last-element quicksort");
    }
  }

  for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
    const char* a = texts[i].c_str();
    const char* b = texts[i + 1].c_str();
    Require((lindqar::qevAlphaSortStrings(a, b, 1) == 1) == lindqar::test::RefAfterA(a, b), "comparison A");
    Require(lindqar::CompareAlphaStrings(texts[i], texts[i + 1]) == lindqar::test::RefAfterB(a, b), "comparison B");
  }
  return 0;
}
