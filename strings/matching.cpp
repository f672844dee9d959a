// SPDX-License-Identifier: MIT
// Wildcard matching with "*" and "?", position look-up in string lists, and case
// conversion of standard strings.
//
// The matcher. Hosts rely on the answers of the classic recursive matcher: the pattern's
// text before its first "*" is walked character by character (which also gives qevStrCmp
// its signed result), and each "*" then tries every later text position for the pattern
// character after it, recursing on the rest. That search is exponential ("*a*a*a*a*a*a*ab"
// against a hundred "a" takes about a minute) and recurses once per "*". The answer is
// the same as that of the segment search below, which never recurses and takes at most
// pattern length times text length steps (one scan of the text per segment, in practice).
// After a "*", the pattern is a run of star-free segments S1*S2*...*Sk:
//  - a middle segment is matched at its leftmost occurrence in the remaining text: every
//    later occurrence leaves a shorter rest, and a rest that begins with "*" matches any
//    text that a shorter tail of it matches, so the leftmost one never loses a match;
//  - the final segment (after the last "*") must end exactly at the end of the text.
// Only "*" and "?" are special; "[", "\" and every other byte match themselves, case
// sensitively.
#include <lindqar/strings.h>

#include <cctype>
#include <cstring>

namespace lindqar {
namespace {

// Does the star-free segment p[0..n) match the n text characters at t? "?" takes any one.
bool SegmentMatchesAt(const char* p, const char* t, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (p[i] != '?' && p[i] != t[i]) return false;
  }
  return true;
}

// The leftmost position at or after `t` where the segment p[0..n) matches, or null; `end`
// is the end of the text.
const char* FindSegment(const char* t, const char* end, const char* p, std::size_t n) {
  if (static_cast<std::size_t>(end - t) < n) return nullptr;
  const char* last = end - n;  // the last start that leaves room for the segment
  if (p[0] == '?') {
    for (; t <= last; ++t) {
      if (SegmentMatchesAt(p, t, n)) return t;
    }
    return nullptr;
  }
  // A literal first character lets memchr skip the text between candidates.
  while (t <= last) {
    const void* hit = std::memchr(t, p[0], static_cast<std::size_t>(last - t) + 1);
    if (hit == nullptr) return nullptr;
    t = static_cast<const char*>(hit);
    if (SegmentMatchesAt(p + 1, t + 1, n - 1)) return t;
    ++t;
  }
  return nullptr;
}

// The answer for a pattern that stands at a "*", against the rest of the text.
bool MatchFromStar(const char* p, const char* t) {
  const char* end = nullptr;  // the text's end, found once it is needed
  for (;;) {
    while (*p == '*') ++p;
    if (*p == '\0') return true;  // a trailing "*" takes whatever is left
    const char* segmentEnd = p;
    while (*segmentEnd != '\0' && *segmentEnd != '*') ++segmentEnd;
    const auto n = static_cast<std::size_t>(segmentEnd - p);
    if (end == nullptr) end = t + std::strlen(t);
    if (*segmentEnd == '\0') {
      // The last segment is anchored at the end of the text.
      return static_cast<std::size_t>(end - t) >= n && SegmentMatchesAt(p, end - n, n);
    }
    t = FindSegment(t, end, p, n);
    if (t == nullptr) return false;
    t += n;
    p = segmentEnd;
  }
}

// The walk up to the first "*" as both entry points see it. Returns true with `result` set
// when the walk decides the answer alone (qevStrCmp's values: 0 match, else +1 or -1);
// false when it reached a "*", with `p` and `t` positioned there.
bool WalkToStar(const char*& p, const char*& t, int& result) {
  for (; *p != '*'; ++p, ++t) {
    if (*p == '\0') {
      result = *t == '\0' ? 0 : -1;  // the pattern ends before the text
      return true;
    }
    if (*p == '?') {
      if (*t == '\0') {
        result = 1;
        return true;
      }
    } else if (*p != *t) {
      // Compared as signed 8-bit values: bytes from 0x80 up count as negative.
      result = static_cast<signed char>(*p) > static_cast<signed char>(*t) ? 1 : -1;
      return true;
    }
  }
  return false;
}

}  // namespace

int qevStrMat(const char* pattern, const char* text) {
  if (pattern == nullptr || text == nullptr) return pattern == text ? 1 : 0;
  int result = 0;
  if (WalkToStar(pattern, text, result)) return result == 0 ? 1 : 0;
  return MatchFromStar(pattern, text) ? 1 : 0;
}

int qevStrCmp(const char* pattern, const char* text) {
  if (pattern == nullptr) return text == nullptr ? 0 : -1;
  if (text == nullptr) return 1;
  int result = 0;
  if (WalkToStar(pattern, text, result)) return result;
  // After a "*" the only failure value is 1: the text ran out without a match.
  return MatchFromStar(pattern, text) ? 0 : 1;
}

int qevGetStringIndex(CStringList& list, const char* text, int ignoreCase) {
  if (text == nullptr) return -1;
  int index = 0;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr; ++index) {
    const CString& item = list.GetNext(pos);
    if ((ignoreCase != 0 ? item.CompareNoCase(text) : item.Compare(text)) == 0) return index;
  }
  return -1;
}

int qevFindStringIndex(CStringList& list, const CString& prefix, int mode) {
  if (prefix.IsEmpty()) return -1;
  const bool fold = mode == 1;  // only 1 ignores case; every other mode is exact
  CString wanted(prefix);
  if (fold) wanted.MakeUpper();
  const std::string& w = wanted.str();
  int index = 0;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr; ++index) {
    const CString& item = list.GetNext(pos);
    if (item.GetLength() < static_cast<int>(w.size())) continue;
    if (fold) {
      CString upper = item.Left(static_cast<int>(w.size()));
      if (upper.MakeUpper().str() == w) return index;
    } else if (item.str().compare(0, w.size(), w) == 0) {
      return index;
    }
  }
  return -1;
}

// Byte by byte through the C library's conversion, so a host that set a locale gets that
// locale's single-byte case mapping; in the default locale only A-Z and a-z change.
std::string qevMakeStringLower(const std::string& text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string qevMakeStringUpper(const std::string& text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace lindqar
