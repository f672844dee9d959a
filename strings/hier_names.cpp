// SPDX-License-Identifier: MIT
// Hierarchical names: taking a name such as a/b/c apart term by term and putting it
// together again, with a delimiter the caller chooses on each call.
//
// Every function works on its own copy of the name through the plain string operations
// (strip a run of delimiters, first or last position, left or middle part), in the order
// the callers have always seen, so that the quirks of odd names stay as they were: a run of
// leading delimiters counts as one absolute marker in some functions and is kept in others.
#include <lindqar/strings.h>

namespace lindqar {
namespace {

bool IsAbsolute(const CString& name, char delimiter) { return !name.IsEmpty() && name[0] == delimiter; }

bool HasTrailingDelimiter(const CString& name, char delimiter) {
  return !name.IsEmpty() && name[name.GetLength() - 1] == delimiter;
}

}  // namespace

CString qevFirstTerm(const char* name, const char& delimiter) {
  CString copy(name);
  copy.TrimLeft(delimiter);
  const int at = copy.Find(delimiter);
  // A single term comes back untouched, its leading delimiters included: "/a" stays "/a".
  if (at < 0) return CString(name);
  return copy.Left(at);
}

CString qevLastTerm(const char* name, const char& delimiter) {
  CString copy(name);
  copy.TrimRight(delimiter);
  const int at = copy.ReverseFind(delimiter);
  if (at < 0) return copy;
  return copy.Mid(at + 1);
}

CString qevRemoveFirstTerm(const char* name, const char& delimiter) {
  CString copy(name);
  const bool absolute = IsAbsolute(copy, delimiter);
  copy.TrimLeft(delimiter);
  const int at = copy.Find(delimiter);
  if (at < 0) return copy;
  // An absolute name keeps the delimiter after its first term, so it stays absolute.
  return copy.Mid(absolute ? at : at + 1);
}

CString qevRemoveLastTerm(const char* name, const char& delimiter) {
  CString copy(name);
  // Slashes and backslashes are unified first: towards the backslash when that is the
  // delimiter, towards the slash for every other delimiter.
  if (delimiter == '\\') {
    copy.Replace('/', '\\');
  } else {
    copy.Replace('\\', '/');
  }
  copy.TrimRight(delimiter);
  const int at = copy.ReverseFind(delimiter);
  if (at < 0) return CString();
  return copy.Left(at);
}

CString qevMidTerms(const char* name, const char& delimiter) {
  CString mid = qevRemoveFirstTerm(qevRemoveLastTerm(name, delimiter), delimiter);
  mid.TrimLeft(delimiter);
  mid.TrimRight(delimiter);
  return mid;
}

CString qevReplaceFirstTerm(const char* name, const char* newFirst, const char& delimiter) {
  CString copy(name);
  int at = copy.Find(delimiter);
  const bool absolute = at == 0;
  if (absolute) {
    copy.TrimLeft(delimiter);
    at = copy.Find(delimiter);
  }
  // Exactly one delimiter goes with the old term; without one, the old term stays as the rest.
  const CString rest = at >= 0 ? copy.Mid(at + 1) : copy;
  CString result;
  if (absolute) result += delimiter;
  result += newFirst;
  result += delimiter;
  result += rest;
  return result;
}

CString qevReplaceMidTerms(const char* name, const char* newMiddle, const char& delimiter) {
  const CString copy(name);
  const bool absolute = IsAbsolute(copy, delimiter);
  const bool trailing = HasTrailingDelimiter(copy, delimiter);
  const CString first = qevFirstTerm(name, delimiter);
  const CString last = qevLastTerm(name, delimiter);
  CString result;
  if (absolute) result += delimiter;
  result += qevHierName(first, newMiddle, last, delimiter);
  if (trailing) result += delimiter;
  return result;
}

CString qevReplaceLastTerm(const char* name, const char* newLast, const char& delimiter) {
  CString copy(name);
  const bool trailing = HasTrailingDelimiter(copy, delimiter);
  if (trailing) copy.TrimRight(delimiter);
  const int at = copy.ReverseFind(delimiter);
  CString result = at >= 0 ? copy.Left(at + 1) : CString();
  result += newLast;
  if (trailing) result += delimiter;
  return result;
}

CString qevHierName(const char* prefix, const char* middle, const char* last, const char& delimiter) {
  // An absent prefix (null or empty) shifts the parts forward. For the middle and the last
  // part, null means absent while empty means an empty term.
  if (prefix == nullptr || *prefix == '\0') {
    prefix = middle;
    middle = last;
    last = nullptr;
  }
  CString result(prefix);
  if (middle == nullptr) return result;
  if (last != nullptr) {
    result += delimiter;
    result += middle;
    result += delimiter;
    result += last;
  } else if (*middle != '\0' && *middle == delimiter) {
    result += middle;
  } else {
    result += delimiter;
    result += middle;
  }
  return result;
}

}  // namespace lindqar
