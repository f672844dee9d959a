// SPDX-License-Identifier: MIT
// Version comparison against a model of the header's rules: fields cut at "." (a run of
// dots one cut, a leading or trailing dot an empty field), each read as atoi reads it but
// saturated to 32 bits, the difference of the first differing field or of the counts. The
// sign is antisymmetric and a version equals itself.
//
// Input: two versions separated by a zero byte.
#include <lindqar/strings.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"

namespace {

using lindqar::fuzz::Require;

std::vector<std::string> Fields(const std::string& version) {
  std::vector<std::string> fields(1);
  for (std::size_t i = 0; i < version.size(); ++i) {
    if (version[i] != '.') {
      fields.back() += version[i];
      continue;
    }
    fields.emplace_back();
    while (i + 1 < version.size() && version[i + 1] == '.') ++i;
  }
  return fields;
}

long long Value(const std::string& field) {
  std::size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || (field[i] >= '\t' && field[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  long long value = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
    value = std::min<long long>(value * 10 + (field[i] - '0'), 1LL << 40);
  value = negative ? -value : value;
  return std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value));
}

int Clamp(long long v) { return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, v))); }

int Model(const std::string& a, const std::string& b) {
  if (a == b) return 0;
  if (a.empty()) return -1;
  if (b.empty()) return 1;
  const std::vector<std::string> fa = Fields(a), fb = Fields(b);
  for (std::size_t i = 0; i < fa.size() && i < fb.size(); ++i) {
    const long long va = Value(fa[i]), vb = Value(fb[i]);
    if (va != vb) return Clamp(va - vb);
  }
  return Clamp(static_cast<long long>(fa.size()) - static_cast<long long>(fb.size()));
}

int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lindqar::fuzz::Input input(data, size);
  const std::string a = input.text('\0');
  const std::string b = input.rest();
  const int ab = lindqar::qevCompareVersions(a.c_str(), b.c_str());
  Require(ab == Model(a, b), "CompareVersions as the model");
  Require(Sign(ab) == -Sign(lindqar::qevCompareVersions(b.c_str(), a.c_str())), "the sign is antisymmetric");
  Require(lindqar::qevCompareVersions(a.c_str(), a.c_str()) == 0, "a version equals itself");
  return 0;
}
