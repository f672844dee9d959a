// SPDX-License-Identifier: MIT
// Hierarchical names and lexical checks. A name built from terms by qevHierName is taken
// apart and changed term by term as the header says; any other text goes through every
// function unharmed. The lexical checks go against models of their ASCII classes, and the
// token reader splits the trimmed line into the token and what follows it.
//
// Input: a byte choosing the delimiter and one the single and free characters, then the
// first, middle and last term and a new term, each ended by a line feed, then free text.
#include <lindqar/strings.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"

namespace {

using lindqar::fuzz::Require;

// A term as the name functions take it: no delimiter, no slash or backslash (which
// qevRemoveLastTerm unifies), never empty.
std::string Term(std::string text, char delimiter) {
  std::string out;
  for (const char c : text) {
    if (c != delimiter && c != '/' && c != '\\') out += c;
  }
  return out.empty() ? "t" : out;
}

void CheckNames(const std::string& first, const std::string& mid, const std::string& last, const std::string& fresh,
                char d) {
  const std::string name = lindqar::qevHierName(first.c_str(), mid.c_str(), last.c_str(), d).str();
  const std::string s(1, d);
  Require(name == first + s + mid + s + last, "HierName joins the terms");
  Require(lindqar::qevFirstTerm(name.c_str(), d).str() == first, "FirstTerm");
  Require(lindqar::qevLastTerm(name.c_str(), d).str() == last, "LastTerm");
  Require(lindqar::qevMidTerms(name.c_str(), d).str() == mid, "MidTerms");
  Require(lindqar::qevRemoveFirstTerm(name.c_str(), d).str() == mid + s + last, "RemoveFirstTerm");
  Require(lindqar::qevRemoveLastTerm(name.c_str(), d).str() == first + s + mid, "RemoveLastTerm");
  Require(lindqar::qevReplaceFirstTerm(name.c_str(), fresh.c_str(), d).str() == fresh + s + mid + s + last,
          "ReplaceFirstTerm");
  Require(lindqar::qevReplaceMidTerms(name.c_str(), fresh.c_str(), d).str() == first + s + fresh + s + last,
          "ReplaceMidTerms");
  Require(lindqar::qevReplaceLastTerm(name.c_str(), fresh.c_str(), d).str() == first + s + mid + s + fresh,
          "ReplaceLastTerm");
  // An absolute name stays absolute; one trailing delimiter is kept or passed over.
  const std::string absolute = s + name;
  Require(lindqar::qevFirstTerm(absolute.c_str(), d).str() == first, "FirstTerm of an absolute name");
  Require(lindqar::qevRemoveFirstTerm(absolute.c_str(), d).str() == s + mid + s + last, "absolute RemoveFirstTerm");
  const std::string trailing = name + s;
  Require(lindqar::qevLastTerm(trailing.c_str(), d).str() == last, "LastTerm passes trailing delimiters");
  Require(lindqar::qevReplaceLastTerm(trailing.c_str(), fresh.c_str(), d).str() == first + s + mid + s + fresh + s,
          "ReplaceLastTerm keeps one trailing delimiter");
}

// Any text: every function gives a text no longer than the name and the new term allow.
void CheckAnyName(const std::string& name, const std::string& fresh, char d) {
  const std::size_t most = name.size() + fresh.size() + 2;
  const char* n = name.c_str();
  const char* f = fresh.c_str();
  for (const CString& result : {lindqar::qevFirstTerm(n, d),
                                lindqar::qevLastTerm(n, d),
                                lindqar::qevMidTerms(n, d),
                                lindqar::qevRemoveFirstTerm(n, d),
                                lindqar::qevRemoveLastTerm(n, d),
                                lindqar::qevReplaceFirstTerm(n, f, d),
                                lindqar::qevReplaceLastTerm(n, f, d)}) {
    Require(static_cast<std::size_t>(result.GetLength()) <= most, "a name function's result stays in bounds");
  }
  Require(static_cast<std::size_t>(lindqar::qevReplaceMidTerms(n, f, d).GetLength()) <= 2 * name.size() + most,
          "ReplaceMidTerms stays in bounds");
}

bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Digit(char c) { return c >= '0' && c <= '9'; }

// The number rule: digits, a sign at the start only, free characters anywhere, at most one
// single character, letters only with units; at least one digit. The classes are tried in
// that order, so a sign at the start is a sign and a letter chosen as single may repeat.
int NumberModel(const std::string& text, char single, char free, bool units) {
  int digits = 0, singles = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (Digit(c)) {
      ++digits;
    } else if (units && Letter(c)) {
    } else if ((c == '+' || c == '-') && i == 0) {
    } else if (free != '\0' && c == free) {
    } else if (single != '\0' && c == single) {
      if (++singles > 1) return 0;
    } else {
      return 0;
    }
  }
  return digits > 0 ? 1 : 0;
}

// identifier, sign, number with unit: the pieces between runs of the sign.
int ConstantModel(const std::string& text, char single, char free) {
  const std::size_t plus = text.find('+');
  const std::size_t minus = text.find('-');
  char sign;
  if (plus != std::string::npos && plus > 0) {
    sign = '+';
  } else if (minus != std::string::npos && minus > 0) {
    sign = '-';
  } else {
    return 0;
  }
  std::vector<std::string> pieces(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != sign) {
      pieces.back() += text[i];
      continue;
    }
    pieces.emplace_back();
    while (i + 1 < text.size() && text[i + 1] == sign) ++i;
  }
  if (pieces.size() != 2) return 0;
  const std::string& ident = pieces[0];
  bool legal = ident.empty() || !Digit(ident[0]);
  for (const char c : ident) legal = legal && (Letter(c) || Digit(c) || c == '_');
  return legal && NumberModel(pieces[1], single, free, true) == 1 ? 1 : 0;
}

void CheckLexical(const std::string& text, char single, char free) {
  CString t(text.c_str());
  bool alnum = true, alpha = true, ident = text.empty() || !Digit(text[0]);
  for (const char c : text) {
    alnum = alnum && (Letter(c) || Digit(c));
    alpha = alpha && Letter(c);
    ident = ident && (Letter(c) || Digit(c) || c == '_');
  }
  Require(lindqar::qevIsAlphaNum(t) == (alnum ? 1 : 0), "IsAlphaNum");
  Require(lindqar::qevIsAlpha(t) == (alpha ? 1 : 0), "IsAlpha");
  Require(lindqar::qevIsLegalIdent(t) == (ident ? 1 : 0), "IsLegalIdent");
  Require(lindqar::qevIsNum(t, single, free) == NumberModel(text, single, free, false), "IsNum");
  Require(lindqar::qevIsNumAndUnit(t, single, free) == NumberModel(text, single, free, true), "IsNumAndUnit");
  Require(lindqar::qevIsConstanNum(t, single, free) == ConstantModel(text, single, free), "IsConstanNum");
  Require(t.str() == text, "the checks leave the text alone");

  // The token reader: the trimmed line is the token and the rest, which starts with white space.
  static const char kWhite[] = " \t\n\v\f\r";
  CString line(text.c_str());
  CString token("stale");
  const int got = lindqar::qevGetNextToken(line, token);
  const std::size_t begin = text.find_first_not_of(kWhite);
  const std::string trimmed =
      begin == std::string::npos ? "" : text.substr(begin, text.find_last_not_of(kWhite) + 1 - begin);
  Require(got == (trimmed.empty() ? 0 : 1), "GetNextToken's answer");
  Require(token.str() + line.str() == trimmed, "token and rest are the trimmed line");
  Require(token.str().find_first_of(kWhite) == std::string::npos, "the token holds no white space");
  Require(line.IsEmpty() || std::strchr(kWhite, line[0]) != nullptr, "the rest starts with white space");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lindqar::fuzz::Input input(data, size);
  static const char kDelimiters[] = {'/', '.', ':', '\\', '|'};
  const char d = kDelimiters[input.byte() % sizeof kDelimiters];
  static const char kSpecial[] = {'.', ',', 'e', '+', '\0'};
  const std::uint8_t choice = input.byte();
  const char single = kSpecial[choice % sizeof kSpecial];
  const char free = kSpecial[(choice / sizeof kSpecial) % sizeof kSpecial];
  const std::string first = Term(input.text('\n'), d);
  std::string mid = Term(input.text('\n'), d);
  const std::string last = Term(input.text('\n'), d);
  const std::string fresh = Term(input.text('\n'), d);
  const std::string text = input.rest();
  // A middle of several terms, when the text offers a second one.
  if (!text.empty() && text[0] == '+') mid += std::string(1, d) + "m";
  CheckNames(first, mid, last, fresh, d);
  CheckAnyName(text, fresh, d);
  CheckLexical(text, single, free);
  return 0;
}
