// SPDX-License-Identifier: MIT
// Delimited lists: every splitting form against a plain reference walk of the header's
// rules, and the round trips the header promises (join then split, append then find,
// preference pairs and back, removal).
//
// Input: a byte choosing the delimiter, one choosing the quote, then the text, whose lines
// are also the items.
#include <lindqar/strings.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "tests/support/containers.h"

namespace {

using lindqar::fuzz::Require;
using lindqar::test::Items;
using lindqar::test::Strings;

// The header's walk, one character at a time: a quote toggles the quoted state and is
// dropped; outside quotes a delimiter cuts, and with `mergeRuns` the delimiters right after
// it are passed over; `keepEmpty` keeps the empty items a cut ends; the last item always
// counts.
Strings ReferenceSplit(const std::string& text, const std::string& delimiters, char quote, bool mergeRuns,
                       bool keepEmpty) {
  Strings out;
  std::string item;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto cuts = [&](char d) { return d != '\0' && delimiters.find(d) != std::string::npos; };
    if (quote != '\0' && c == quote) {
      quoted = !quoted;
    } else if (!quoted && cuts(c)) {
      if (keepEmpty || !item.empty()) out.push_back(item);
      item.clear();
      while (mergeRuns && i + 1 < text.size() && cuts(text[i + 1])) ++i;
    } else {
      item += c;
    }
  }
  out.push_back(item);
  return out;
}

void CheckSplitting(const std::string& text, char delimiter, char quote) {
  const std::string one(1, delimiter);
  CStringList list;
  lindqar::qevBreakString(text.c_str(), delimiter, list, quote);
  Require(Items(list) == (text.empty() ? Strings() : ReferenceSplit(text, one, quote, true, true)), "BreakString list");

  CStringArray array;
  lindqar::qevBreakString(text.c_str(), delimiter, array, quote);
  Require(Items(array) == ReferenceSplit(text, one, quote, true, true), "BreakString array");

  CStringList list2;
  lindqar::qevBreakString2(text.c_str(), delimiter, list2);
  Require(Items(list2) == ReferenceSplit(text, one, '\0', false, true), "BreakString2 list");
  CStringArray array2;
  lindqar::qevBreakString2(text.c_str(), delimiter, array2);
  Require(Items(array2) == (text.empty() ? Strings() : ReferenceSplit(text, one, '\0', false, true)),
          "BreakString2 array");

  // A set of two delimiters: the given one and the quote's neighbour.
  const char other = static_cast<char>(quote + 1);
  CStringList set;
  set.AddTail(CString(delimiter));
  set.AddTail(CString(other));
  CStringList fromSet;
  lindqar::qevBreakString(text.c_str(), &set, fromSet, quote);
  const std::string both = std::string(1, delimiter) + other;
  Require(Items(fromSet) == (text.empty() ? Strings() : ReferenceSplit(text, both, quote, true, false)),
          "BreakString set");
}

void CheckRoundTrips(const Strings& items, char delimiter, char quote) {
  CStringList list;
  Strings nonEmpty;
  bool clean = delimiter != '\0';  // no item holds the delimiter, a quote or a zero
  for (const std::string& item : items) {
    list.AddTail(item.c_str());
    if (!item.empty()) nonEmpty.push_back(item);
    if (item.find(delimiter) != std::string::npos || (quote != '\0' && item.find(quote) != std::string::npos)) {
      clean = false;
    }
  }

  // Join, then split: the non-empty items come back.
  CString joined;
  lindqar::qevMakeString(list, delimiter, joined, '\0');
  if (clean) {
    CStringList back;
    lindqar::qevBreakString2(joined, delimiter, back);
    Require(nonEmpty.empty() ? Items(back) == Strings{""} : Items(back) == nonEmpty, "join then split");
  }
  // Quoted, the delimiter may stand inside an item.
  if (quote != '\0' && quote != delimiter && delimiter != '\0') {
    bool quoteFree = true;
    for (const std::string& item : items) quoteFree = quoteFree && item.find(quote) == std::string::npos;
    if (quoteFree) {
      CString quotedJoin;
      lindqar::qevMakeString(list, delimiter, quotedJoin, quote);
      CStringList back;
      lindqar::qevBreakString(quotedJoin, delimiter, back, quote);
      Require(Items(back) == nonEmpty, "quoted join then split");
    }
  }

  // Appending an item makes it found; adding it again changes nothing.
  for (const std::string& item : nonEmpty) {
    CString delimited = joined;
    lindqar::qevAppendString(delimited, delimiter, item.c_str());
    Require(lindqar::qevIsStringInList(delimited, delimiter, item.c_str()) == 1, "append then find");
    const CString before = delimited;
    lindqar::qevAddStringUnique(delimited, delimiter, item.c_str());
    Require(delimited == before, "add unique twice");
  }

  // Removal takes the first equal item of the merged split and drops every empty one.
  if (!items.empty() && !items[0].empty() && !joined.IsEmpty()) {
    CString delimited = joined;
    lindqar::qevRemoveString(delimited, delimiter, items[0].c_str());
    Strings expected = ReferenceSplit(joined.str(), std::string(1, delimiter), '\0', true, true);
    bool removed = false;
    Strings kept;
    for (const std::string& item : expected) {
      if (!removed && item == items[0]) {
        removed = true;
      } else if (!item.empty()) {
        kept.push_back(item);
      }
    }
    CString rebuilt;
    CStringList keptList;
    for (const std::string& item : kept) keptList.AddTail(item.c_str());
    lindqar::qevMakeString(keptList, delimiter, rebuilt, '\0');
    Require(delimited == (removed ? rebuilt : joined), "remove");
  }

  // Pairs "key;value" and back, for items free of the delimiter.
  if (clean) {
    CStringList pairs;
    try {
      lindqar::qevConvertListToPref(list, pairs, delimiter);
      Require(items.size() % 2 == 0, "an odd count throws");
      CStringList flat;
      lindqar::qevConvertListFromPref(pairs, flat, delimiter);
      Require(Items(flat) == items, "pairs and back");
    } catch (CInvalidArgException* e) {
      e->Delete();
      Require(items.size() % 2 == 1, "only an odd count throws");
      Require(pairs.GetCount() == static_cast<INT_PTR>(items.size() / 2), "the pairs made are kept");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lindqar::fuzz::Input input(data, size);
  static const char kDelimiters[] = {';', ',', '|', '\n', '\0'};
  static const char kQuotes[] = {'\'', '"', ';', '\0'};
  const char delimiter = kDelimiters[input.byte() % sizeof kDelimiters];
  const char quote = kQuotes[input.byte() % sizeof kQuotes];
  // The rest is the text to split, and, cut at its line feeds, the items to join.
  const std::string text = input.rest();
  lindqar::fuzz::Input lines(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  const Strings items = lines.texts('\n', 64);
  CheckSplitting(text, delimiter, quote);
  CheckRoundTrips(items, delimiter, quote);
  return 0;
}
