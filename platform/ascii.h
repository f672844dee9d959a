// SPDX-License-Identifier: MIT
// Internal: the ASCII character classes and case folding of the stand-in string and the
// string functions, so that CString::CompareNoCase, the sorts that ignore case, natural
// order and the token reader agree on what a letter, a digit and white space are.
//
//   ascii::CompareFolded("Abc", 3, "abD", 3)   // -1: "abc" before "abd"
//
// Every test looks at the byte alone, never at the locale: a host that switched to a
// Latin-1 locale must not see accented letters fold or count as letters. Bytes above 127
// belong to no class and fold to themselves.
#ifndef LINDQAR_PLATFORM_ASCII_H
#define LINDQAR_PLATFORM_ASCII_H

#include <cstddef>

namespace lindqar::ascii {

// White space: space, \t, \n, \v, \f and \r (what the C library's isspace gives in the
// default locale).
inline constexpr char kWhiteSpace[] = " \t\n\v\f\r";

constexpr bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsLetter(char c) { return IsUpper(c) || IsLower(c); }

// A-Z to a-z (and back); every other byte as it is.
constexpr char ToLower(char c) { return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char ToUpper(char c) { return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

// Compares two runs of bytes as lower case, each byte taken unsigned: -1, 0 or 1. Of two
// runs equal as far as the shorter goes, the shorter is less. "_" (0x5F) sorts after "A"
// but before "a" bytewise; folded, "A" reads as "a" and "_" sorts before it.
inline int CompareFolded(const char* a, std::size_t aSize, const char* b, std::size_t bSize) {
  const std::size_t n = aSize < bSize ? aSize : bSize;
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(ToLower(a[i]));
    const auto y = static_cast<unsigned char>(ToLower(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return aSize == bSize ? 0 : (aSize < bSize ? -1 : 1);
}

}  // namespace lindqar::ascii

#endif  // LINDQAR_PLATFORM_ASCII_H
