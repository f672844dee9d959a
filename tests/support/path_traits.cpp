// SPDX-License-Identifier: MIT
// What differs by system for the path and file tests; the only such file besides
// fixtures.cpp and real_faults.cpp.
#include "tests/support/path_traits.h"

#include "tests/support/fixtures.h"

namespace lindqar::test {

std::vector<std::string> AwkwardFileNames() {
  std::vector<std::string> names = {
      "with space",
      " leading blank",
      "dollar$HOME",
      "percent%TEMP%x",
      "{$BRACE}",
      "semi;colon",
      "\xe9t\xe9 caf\xe9",
      "many.dots.in.name",
  };
  if (!IsWindows()) {
    names.push_back("star*name");
    names.push_back("what?");
    names.push_back("co:lon");
  }
  return names;
}

bool DotNamesAreHidden() { return !IsWindows() || RunsUnderWine(); }

bool LongCurrentDirectoryAllowed() { return !IsWindows(); }

}  // namespace lindqar::test
