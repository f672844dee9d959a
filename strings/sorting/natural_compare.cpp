// SPDX-License-Identifier: MIT
// Natural comparison of two texts (digit runs by value, letters without regard to case),
// for plain texts, for standard strings and as a function object.
#include <lindqar/strings.h>

#include "strings/sorting/natural_compare.h"

namespace lindqar {

int qevAlphaSortStrings(const char* first, const char* second, int ascending) {
  // A null text reads as the empty one.
  const bool after = natural::AfterA(first != nullptr ? first : "", second != nullptr ? second : "");
  return (ascending != 0) == after ? 1 : 0;
}

// A standard string ends, for this comparison, at its first zero byte.
bool CompareAlphaStrings(const std::string& first, const std::string& second) {
  return natural::AfterB(first.c_str(), second.c_str());
}

bool CompareAlphaStrings(const std::string& first, const std::string& second, int ascending) {
  const bool after = natural::AfterB(first.c_str(), second.c_str());
  return ascending != 0 ? after : !after;
}

ComparatorAlphaString::ComparatorAlphaString(int ascending) : m_ascending(ascending) {}

bool ComparatorAlphaString::operator()(const std::string& first, const std::string& second) const {
  return !CompareAlphaStrings(first, second, m_ascending);
}

ComparatorAlphaString& ComparatorAlphaString::operator=(const ComparatorAlphaString& source) = default;

}  // namespace lindqar
