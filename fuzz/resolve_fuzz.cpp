// SPDX-License-Identifier: MIT
// Path resolution with variables set from the input: both functions give what the first,
// quadratic form of the passes gave, and the text never grows past the bound (32767
// characters, or the prepared text's own length when that is longer). libFuzzer's time
// limit (.ci/fuzz gives each input 10 s) stands for the bound on time.
//
// Input: the values of the variables A, B, C and LQF_LONG_NAME, each ended by a line feed,
// then the path.
#include <lindqar/paths.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_input.h"
#include "tests/paths/reference_paths.h"

namespace {

using lindqar::fuzz::Require;

constexpr const char* kNames[] = {"A", "B", "C", "LQF_LONG_NAME"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lindqar::fuzz::Input input(data, size);
  for (const char* name : kNames) {
    const std::string value = input.text('\n');
    if (value.empty()) {
      ::unsetenv(name);
    } else {
      ::setenv(name, value.c_str(), 1);
    }
  }
  const std::string path = input.rest();

  const std::string resolved = lindqar::qevResolvePath2(path.c_str()).str();
  Require(resolved == lindqar::test::RefResolvePath2(path.c_str()), "ResolvePath2 as the first form");
  CString prepared(path.c_str());
  prepared.TrimRight();
  Require(resolved.size() <= std::max<std::size_t>(32767, static_cast<std::size_t>(prepared.GetLength())),
          "the text stays within the bound");

  // The one-reference form: a leading "$NAME" up to the first backslash, or the text as prepared.
  prepared.Replace('/', '\\');
  const std::string once = lindqar::qevResolvePath(path.c_str()).str();
  const int backslash = prepared.Find('\\');
  const std::string value = prepared.IsEmpty() || prepared[0] != '$' || backslash < 0
                                ? ""
                                : lindqar::qevGetEnv(prepared.Mid(1, backslash - 1).str());
  Require(once == (value.empty() ? prepared.str() : value + prepared.Mid(backslash).str()), "ResolvePath");
  return 0;
}
