// SPDX-License-Identifier: MIT
// Wildcard matching against a small memoised matcher written from the header's rules: "*"
// takes any run, the empty one included, "?" any one character, every other byte itself.
// qevStrCmp's value before the first "*" is the first mismatch, the bytes taken signed.
//
// Input: the pattern, a zero byte, the text.
#include <lindqar/strings.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"

namespace {

using lindqar::fuzz::Require;

// Does pattern[i..] match text[j..]? Each (i, j) is decided once.
class Reference {
 public:
  Reference(const std::string& pattern, const std::string& text)
      : p_(pattern), t_(text), memo_((pattern.size() + 1) * (text.size() + 1), kUnknown) {}

  bool matches() { return match(0, 0); }

 private:
  static constexpr char kUnknown = 2;

  bool match(std::size_t i, std::size_t j) {
    char& known = memo_[i * (t_.size() + 1) + j];
    if (known != kUnknown) return known == 1;
    bool result;
    if (i == p_.size()) {
      result = j == t_.size();
    } else if (p_[i] == '*') {
      // The star takes nothing, or one more character.
      result = match(i + 1, j) || (j < t_.size() && match(i, j + 1));
    } else {
      result = j < t_.size() && (p_[i] == '?' || p_[i] == t_[j]) && match(i + 1, j + 1);
    }
    known = result ? 1 : 0;
    return result;
  }

  const std::string& p_;
  const std::string& t_;
  std::vector<char> memo_;
};

int ReferenceCompare(const std::string& pattern, const std::string& text) {
  for (std::size_t i = 0;; ++i) {
    if (i < pattern.size() && pattern[i] == '*') return Reference(pattern.substr(i), text.substr(i)).matches() ? 0 : 1;
    if (i == pattern.size()) return i == text.size() ? 0 : -1;
    if (i == text.size()) return pattern[i] == '?' ? 1 : (static_cast<signed char>(pattern[i]) > 0 ? 1 : -1);
    if (pattern[i] != '?' && pattern[i] != text[i]) {
      return static_cast<signed char>(pattern[i]) > static_cast<signed char>(text[i]) ? 1 : -1;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lindqar::fuzz::Input input(data, size);
  const std::string pattern = input.text('\0');
  const std::string text = input.rest();
  // The reference recurses once per character: keep it to texts it can walk.
  if (pattern.size() + text.size() > 2000) return 0;
  const bool matches = Reference(pattern, text).matches();
  Require(lindqar::qevStrMat(pattern.c_str(), text.c_str()) == (matches ? 1 : 0), "StrMat");
  Require(lindqar::qevStrCmp(pattern.c_str(), text.c_str()) == ReferenceCompare(pattern, text), "StrCmp");
  Require((lindqar::qevStrCmp(pattern.c_str(), text.c_str()) == 0) == matches, "StrCmp is 0 on a match");
  return 0;
}
