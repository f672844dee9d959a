// SPDX-License-Identifier: MIT
// Tokens and lexical checks: words, identifiers, numbers, numbers with units, constants
// of the form identifier-sign-number, and a white-space token reader.
//
// The character classes are fixed ASCII ranges, never the locale's: a host that switched
// to a Latin-1 locale must not start accepting accented letters in identifiers.
#include <lindqar/strings.h>

#include "platform/ascii.h"

namespace lindqar {
namespace {

using ascii::IsDigit;
using ascii::IsLetter;

bool IsSign(char c) { return c == '+' || c == '-'; }

template <class InClass>
int AllOf(const CString& text, InClass inClass) {
  for (const char c : text.str()) {
    if (!inClass(c)) return 0;
  }
  return 1;
}

// The scan behind qevIsNum and qevIsNumAndUnit. The tests run in a fixed order, so a sign
// at position 0 is a sign even when it is also the single or the free character, and a
// character that is both the single and the free character is free. A zero single or free
// character matches nothing.
int ScanNumber(const CString& text, char single, char free, bool lettersAllowed) {
  int digits = 0;
  bool singleSeen = false;
  const std::string& s = text.str();
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (IsDigit(c)) {
      ++digits;
    } else if ((lettersAllowed && IsLetter(c)) || (IsSign(c) && i == 0) || (free != '\0' && c == free)) {
      // A unit's letter (units may stand before or after the number), a leading sign or the
      // free character: allowed, and taken before the single character is looked at.
    } else if (single != '\0' && c == single) {
      if (singleSeen) return 0;
      singleSeen = true;
    } else {
      return 0;
    }
  }
  return digits > 0 ? 1 : 0;
}

// identifier <sign> number-with-unit, cut at `sign` as qevBreakString cuts (a run of signs
// is one cut, a leading or trailing sign gives an empty piece).
int IsIdentSignNumber(CString& text, char sign, char single, char free) {
  CStringList pieces(10);
  qevBreakString(text, sign, pieces, '\0');
  if (pieces.GetCount() != 2) return 0;
  return qevIsLegalIdent(pieces.GetHead()) == 1 && qevIsNumAndUnit(pieces.GetTail(), single, free) == 1 ? 1 : 0;
}

}  // namespace

int qevIsAlphaNum(CString& text) {
  return AllOf(text, [](char c) { return IsLetter(c) || IsDigit(c); });
}

int qevIsAlpha(CString& text) { return AllOf(text, IsLetter); }

int qevIsLegalIdent(CString& text) {
  if (!text.IsEmpty() && IsDigit(text[0])) return 0;
  return AllOf(text, [](char c) { return IsLetter(c) || IsDigit(c) || c == '_'; });
}

int qevIsNum(CString& text, char single, char free) { return ScanNumber(text, single, free, false); }

int qevIsNumAndUnit(CString& text, char single, char free) { return ScanNumber(text, single, free, true); }

int qevIsConstanNum(CString& text, char single, char free) {
  // Only the first "+" and the first "-" decide; one at position 0 is the number's own sign
  // at best. A "+" after the first character wins: the "-" is then not tried.
  const int plus = text.Find('+');
  const int minus = text.Find('-');
  if (plus > 0) return IsIdentSignNumber(text, '+', single, free);
  if (minus > 0) return IsIdentSignNumber(text, '-', single, free);
  return 0;
}

int qevGetNextToken(CString& line, CString& token) {
  line.Trim();
  token.Empty();
  if (line.IsEmpty()) return 0;
  const int end = line.FindOneOf(ascii::kWhiteSpace);
  if (end < 0) {
    token = line;
    line.Empty();
  } else {
    // The line keeps the white space that ended the token; the next call trims it.
    token = line.Left(end);
    line = line.Mid(end);
  }
  return 1;
}

}  // namespace lindqar
