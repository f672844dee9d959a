// SPDX-License-Identifier: MIT
// The library's spelling of a path and the slashed one: a plain rewrite of each separator.
#include "tests/support/separators.h"

#include <algorithm>

namespace lindqar::test {

std::string Backslashed(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

std::string Slashed(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string Join(const std::string& dir, const std::string& name) { return dir + "\\" + name; }

}  // namespace lindqar::test
