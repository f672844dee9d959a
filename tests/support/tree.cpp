// SPDX-License-Identifier: MIT
// Fixture paths in the system's own form, and the sorted names of a directory's entries.
#include "tests/support/tree.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace lindqar::test {

std::string SystemPath(const TempDir& dir, const std::string& relative) {
  std::string native = relative;
  std::replace(native.begin(), native.end(), '\\', Separator());
  return dir / native;
}

std::vector<std::string> EntryNames(const std::string& directory) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(directory, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace lindqar::test
