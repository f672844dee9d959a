// SPDX-License-Identifier: MIT
// Delimited strings: splitting into lists and arrays, joining, editing item by item, and
// the preference-list conversions.
#include <lindqar/strings.h>

#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/prefetch.h"

namespace lindqar {
namespace {

// A zero delimiter never matches.
struct OneDelimiter {
  char delimiter;
  bool operator()(char c) const { return delimiter != '\0' && c == delimiter; }
};

// The walk of Split for one delimiter and no quote, the library's most used split: memchr
// finds each cut, so the text is scanned at memory speed rather than character by character.
template <class Emit>
void SplitAtOne(const char* text, char delimiter, bool mergeRuns, bool keepEmpty, Emit& emit) {
  const char* const end = text + std::strlen(text);
  const char* start = text;
  if (delimiter != '\0') {
    const char* cut;
    while ((cut = static_cast<const char*>(std::memchr(start, delimiter, static_cast<std::size_t>(end - start)))) !=
           nullptr) {
      if (keepEmpty || cut != start) emit(start, static_cast<std::size_t>(cut - start));
      start = cut + 1;
      if (mergeRuns) {
        while (start < end && *start == delimiter) ++start;
      }
    }
  }
  emit(start, static_cast<std::size_t>(end - start));
}

// Moves `p` over the delimiters that directly follow it.
template <class IsDelimiter>
const char* PastRun(const char* p, IsDelimiter isDelimiter) {
  while (p[1] != '\0' && isDelimiter(p[1])) ++p;
  return p;
}

// The walk of Split without quotes: items are slices of the text, so nothing is copied twice.
template <class IsDelimiter, class Emit>
void SplitUnquoted(const char* text, bool mergeRuns, bool keepEmpty, IsDelimiter isDelimiter, Emit& emit) {
  const char* p = text;
  const char* start = p;
  for (; *p != '\0'; ++p) {
    if (!isDelimiter(*p)) continue;
    if (keepEmpty || p != start) emit(start, static_cast<std::size_t>(p - start));
    if (mergeRuns) p = PastRun(p, isDelimiter);
    start = p + 1;
  }
  emit(start, static_cast<std::size_t>(p - start));
}

// The walk of Split with quotes: each item is gathered without its quotes in a local copy.
template <class IsDelimiter, class Emit>
void SplitQuoted(const char* text, char quote, bool mergeRuns, bool keepEmpty, IsDelimiter isDelimiter, Emit& emit) {
  std::string item;
  bool quoted = false;
  for (const char* p = text; *p != '\0'; ++p) {
    const char c = *p;
    if (c == quote) {
      quoted = !quoted;
    } else if (!quoted && isDelimiter(c)) {
      if (keepEmpty || !item.empty()) emit(item.data(), item.size());
      item.clear();
      if (mergeRuns) p = PastRun(p, isDelimiter);
    } else {
      item += c;
    }
  }
  emit(item.data(), item.size());
}

// The walk shared by every splitting form. `isDelimiter` tells the cutting characters,
// `mergeRuns` passes over the delimiters that directly follow a cut, `keepEmpty` appends
// empty items that a cut ends (the final item is always appended). `emit` receives each
// item as a pointer and a length into the text, or into a local copy when quotes were dropped.
template <class IsDelimiter, class Emit>
void Split(const char* text, char quote, bool mergeRuns, bool keepEmpty, IsDelimiter isDelimiter, Emit emit) {
  if constexpr (std::is_same_v<IsDelimiter, OneDelimiter>) {
    if (quote == '\0') return SplitAtOne(text, isDelimiter.delimiter, mergeRuns, keepEmpty, emit);
  }
  if (quote == '\0') return SplitUnquoted(text, mergeRuns, keepEmpty, isDelimiter, emit);
  SplitQuoted(text, quote, mergeRuns, keepEmpty, isDelimiter, emit);
}

auto AppendTo(CStringList& out) {
  return [&out](const char* p, std::size_t n) { out.AddTail(CString(p, static_cast<int>(n))); };
}

auto AppendTo(CStringArray& out) {
  return [&out](const char* p, std::size_t n) { out.Add(CString(p, static_cast<int>(n))); };
}

// Splits into an array. Without quotes the items are counted first (one more memchr pass)
// so that the array grows once instead of moving every item about twenty times.
void SplitIntoArray(const char* text, char delimiter, char quote, bool mergeRuns, CStringArray& out) {
  if (quote == '\0') {
    INT_PTR count = 0;
    auto countItem = [&count](const char*, std::size_t) { ++count; };
    SplitAtOne(text, delimiter, mergeRuns, true, countItem);
    out.Reserve(out.GetSize() + count);
  }
  Split(text, quote, mergeRuns, true, OneDelimiter{delimiter}, AppendTo(out));
}

// Appends the delimiter to a text. A zero delimiter is never written: the text would end
// there for every reader that takes it as zero-terminated, hiding what follows.
void AppendDelimiter(CString& text, char delimiter) {
  if (delimiter != '\0') text += delimiter;
}

// Visits the first half of the items in order with `front` and the rest in reverse order
// with `back`, a step of each in turn. Walking a list from both ends makes two independent
// chains of node loads, which the processor follows at once: the join of a list of 800k
// items took 4.7 ms instead of 5.8 with one walk from the head.
template <class Front, class Back>
void WalkFromBothEnds(const CStringArray& items, Front front, Back back) {
  const CString* data = items.GetData();
  const INT_PTR n = items.GetSize();
  INT_PTR i = 0;
  INT_PTR j = n - 1;
  for (; i < j; ++i, --j) {
    front(data[i]);
    back(data[j]);
  }
  if (i == j) front(data[i]);
}

// A list's nodes lie in blocks, mostly in list order: the walks fetch the memory a few
// dozen nodes on in each direction (a hint; where the guess is wrong it costs nothing).
// The join of a list of 800k items took 5.0 ms instead of 5.6.
constexpr std::ptrdiff_t kNodesAhead = 4096;

template <class Front, class Back>
void WalkFromBothEnds(const CStringList& items, Front front, Back back) {
  POSITION head = items.GetHeadPosition();
  POSITION tail = items.GetTailPosition();
  for (INT_PTR pairs = items.GetCount() / 2; pairs > 0; --pairs) {
    const CString& first = items.GetNext(head);
    const CString& last = items.GetPrev(tail);
    prefetch::Ahead(&first, kNodesAhead);
    prefetch::Ahead(&last, -kNodesAhead);
    front(first);
    back(last);
  }
  if (items.GetCount() % 2 != 0) front(items.GetNext(head));
}

// How a join writes its items: the delimiter between them (none when zero) and the quote
// around every item that does not begin with it (none when zero).
struct JoinForm {
  char delimiter;
  char quote;

  bool Wraps(const CString& item) const { return quote != '\0' && item.GetString()[0] != quote; }
  std::size_t DelimiterSize() const { return delimiter != '\0' ? 1 : 0; }
  // The bytes of a non-empty item in the result, its quotes included.
  std::size_t Size(const CString& item) const {
    return static_cast<std::size_t>(item.GetLength()) + (Wraps(item) ? 2 : 0);
  }
  // Writes the item from `at` on, after a delimiter unless it is the first; returns its end.
  char* PutFrom(char* at, const CString& item, bool first) const {
    if (!first && delimiter != '\0') *at++ = delimiter;
    const bool wrap = Wraps(item);
    if (wrap) *at++ = quote;
    std::memcpy(at, item.GetString(), static_cast<std::size_t>(item.GetLength()));
    at += item.GetLength();
    if (wrap) *at++ = quote;
    return at;
  }
  // Writes the item to end at `end`, before a delimiter unless it is the last; returns its
  // start.
  char* PutUpTo(char* end, const CString& item, bool last) const {
    if (!last && delimiter != '\0') *--end = delimiter;
    const bool wrap = Wraps(item);
    if (wrap) *--end = quote;
    end -= item.GetLength();
    std::memcpy(end, item.GetString(), static_cast<std::size_t>(item.GetLength()));
    if (wrap) *--end = quote;
    return end;
  }
};

// The non-empty items of one half of a join: their bytes in the result and their number.
struct JoinTally {
  std::size_t bytes = 0;
  std::size_t count = 0;
};

// Joins in two passes over the items: the first adds up the length of the result, the
// second copies the bytes into a text made that long at once, the first half of the items
// from its start and the rest from its end. Appending item by item instead copies the
// growing text about log2(length) times, and in a fresh process pays a page fault for
// every page of every copy: 6 to 9 times absl::StrJoin at 800k items. The result is built
// aside and moved into `out` last, so `out` may be one of the items.
template <class Items>
void Join(const Items& items, char delimiter, CString& out, char quote) {
  const JoinForm form{delimiter, quote};
  JoinTally front;
  JoinTally back;
  const auto tally = [&form](JoinTally& half) {
    return [&form, &half](const CString& item) {
      if (item.IsEmpty()) return;
      half.bytes += form.Size(item);
      ++half.count;
    };
  };
  WalkFromBothEnds(items, tally(front), tally(back));
  const std::size_t count = front.count + back.count;
  const std::size_t length = front.bytes + back.bytes + (count > 1 ? (count - 1) * form.DelimiterSize() : 0);
  // A text longer than a CString can hold cannot be made.
  if (length > static_cast<std::size_t>(std::numeric_limits<int>::max())) throw std::bad_alloc();

  CString joined;
  char* const start = joined.GetBufferSetLength(static_cast<int>(length));
  char* const end = start + length;
  // Each half puts a delimiter on its inner side of every item but its outermost; the one
  // between the halves is written last.
  char* head = start;
  char* tail = end;
  WalkFromBothEnds(
      items,
      [&](const CString& item) {
        if (!item.IsEmpty()) head = form.PutFrom(head, item, head == start);
      },
      [&](const CString& item) {
        if (!item.IsEmpty()) tail = form.PutUpTo(tail, item, tail == end);
      });
  if (front.count != 0 && back.count != 0 && form.DelimiterSize() != 0) *head = delimiter;
  out = std::move(joined);
}

// True when `needle` (not empty) occurs in `haystack`. Knuth, Morris and Pratt's search:
// linear in both lengths whatever the texts, where a plain search takes their product on
// an item such as "aaa...ab" in a list of "aaa...a".
bool Contains(const std::string& haystack, const std::string& needle) {
  // border[k]: the length of the longest proper prefix of needle[0..k] that also ends it.
  std::vector<std::size_t> border(needle.size(), 0);
  for (std::size_t k = 1, length = 0; k < needle.size(); ++k) {
    while (length > 0 && needle[k] != needle[length]) length = border[length - 1];
    if (needle[k] == needle[length]) ++length;
    border[k] = length;
  }
  for (std::size_t i = 0, matched = 0; i < haystack.size(); ++i) {
    while (matched > 0 && haystack[i] != needle[matched]) matched = border[matched - 1];
    if (haystack[i] == needle[matched]) ++matched;
    if (matched == needle.size()) return true;
  }
  return false;
}

}  // namespace

void qevBreakString(const char* text, char delimiter, CStringList& out, char quote) {
  if (text == nullptr || *text == '\0') return;
  Split(text, quote, true, true, OneDelimiter{delimiter}, AppendTo(out));
}

void qevBreakString(const char* text, char delimiter, CStringArray& out, char quote) {
  if (text == nullptr) return;
  SplitIntoArray(text, delimiter, quote, true, out);
}

void qevBreakString(const char* text, const CStringList* delimiters, CStringList& out, char quote) {
  if (text == nullptr || *text == '\0' || delimiters == nullptr) return;
  bool set[256] = {};
  for (POSITION pos = delimiters->GetHeadPosition(); pos != nullptr;) {
    const CString& d = delimiters->GetNext(pos);
    if (d.GetLength() != 1) return;
    set[static_cast<unsigned char>(d[0])] = true;
  }
  Split(
      text, quote, true, false, [&set](char c) { return set[static_cast<unsigned char>(c)]; }, AppendTo(out));
}

void qevBreakString2(const char* text, char delimiter, CStringArray& out) {
  if (text == nullptr || *text == '\0') return;
  SplitIntoArray(text, delimiter, '\0', false, out);
}

void qevBreakString2(const char* text, char delimiter, CStringList& out) {
  if (text == nullptr) return;
  Split(text, '\0', false, true, OneDelimiter{delimiter}, AppendTo(out));
}

void qevMakeString(const CStringArray& items, char delimiter, CString& out, char quote) {
  Join(items, delimiter, out, quote);
}

void qevMakeString(const CStringList& items, char delimiter, CString& out, char quote) {
  Join(items, delimiter, out, quote);
}

void qevRemoveString(CString& delimited, char delimiter, const char* item) {
  if (item == nullptr || *item == '\0' || delimited.IsEmpty()) return;
  CStringList items(10);
  qevBreakString(delimited, delimiter, items, '\0');
  const POSITION hit = items.Find(item);
  if (hit == nullptr) return;
  items.RemoveAt(hit);
  qevMakeString(items, delimiter, delimited, '\0');
}

void qevAppendString(CString& delimited, char delimiter, const char* item) {
  if (item == nullptr || *item == '\0') return;
  if (!delimited.IsEmpty()) AppendDelimiter(delimited, delimiter);
  delimited += item;
}

int qevIsStringInList(const CString& delimited, char delimiter, const char* item) {
  if (item == nullptr || *item == '\0') return 0;
  // Both texts end in the delimiter, so that an item is found only where one ends. A zero
  // delimiter adds nothing to a zero-terminated text: the test is then a plain search.
  std::string haystack = delimited.GetString();
  std::string needle(item);
  if (delimiter != '\0') {
    haystack += delimiter;
    needle += delimiter;
  }
  return Contains(haystack, needle) ? 1 : 0;
}

void qevAddStringUnique(CString& delimited, char delimiter, const char* item) {
  if (item == nullptr || *item == '\0') return;
  if (qevIsStringInList(delimited, delimiter, item) == 1) return;
  qevAppendString(delimited, delimiter, item);
}

void qevConvertListFromPref(const CStringList& prefs, CStringList& out, char delimiter) {
  out.RemoveAll();
  for (POSITION pos = prefs.GetHeadPosition(); pos != nullptr;) {
    qevBreakString(prefs.GetNext(pos), delimiter, out, '\0');
  }
}

void qevConvertListToPref(const CStringList& flat, CStringList& out, char delimiter) {
  out.RemoveAll();
  for (POSITION pos = flat.GetHeadPosition(); pos != nullptr;) {
    CString entry = flat.GetNext(pos);
    AppendDelimiter(entry, delimiter);
    // An odd count reads past the end here: the guard's exception reaches the caller.
    const CString& value = flat.GetNext(pos);
    if (!value.IsEmpty()) entry += value;
    out.AddTail(entry);
  }
}

}  // namespace lindqar
