// SPDX-License-Identifier: MIT
// Reference forms of directory creation and path resolution, as the library first wrote
// them: the creation keeps a copy of every missing ancestor at once, and each resolution
// pass searches to the end of the text for every reference and copies its name. Both give
// the results callers know, in quadratic time and memory; the tests run them on inputs of
// some thousands of characters and compare the library's linear forms against them.
#ifndef LINDQAR_TESTS_PATHS_REFERENCE_PATHS_H
#define LINDQAR_TESTS_PATHS_REFERENCE_PATHS_H

#include <lindqar/environment.h>
#include <lindqar/paths.h>

#include <cstddef>
#include <string>
#include <vector>

namespace lindqar::test {

inline int RefCreatePath(const std::string& path) {
  std::vector<std::string> missing;
  std::string current = path;
  while (!qevIsRoot(current) && !qevDirectoryExists(current.c_str())) {
    missing.push_back(current);
    std::string parent, last;
    qevSplitPath(current, parent, last);
    if (parent.empty()) break;
    current = std::move(parent);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (!qevCreateDir(*it)) return 0;
  }
  return 1;
}

struct RefForm {
  char open;
  char afterOpen;
  char close;
  bool closeIsKept;
};

inline void RefExpandPass(std::string& text, const RefForm& form) {
  int replacements = 0;
  for (std::size_t at = text.find(form.open); at != std::string::npos; at = text.find(form.open, at + 1)) {
    std::size_t nameStart = at + 1;
    if (form.afterOpen != '\0') {
      if (nameStart >= text.size() || text[nameStart] != form.afterOpen) continue;
      ++nameStart;
    }
    const std::size_t close = text.find(form.close, at + 1);
    if (close == std::string::npos || close < nameStart) continue;
    if (replacements >= 256) break;
    const std::string value = qevGetEnv(text.substr(nameStart, close - nameStart));
    if (value.empty()) continue;
    const std::size_t restStart = form.closeIsKept ? close : close + 1;
    const std::size_t newLength = at + value.size() + (text.size() - restStart);
    if (newLength > 32767 && newLength > text.size()) continue;
    text.replace(at, restStart - at, value);
    ++replacements;
  }
}

inline std::string RefResolvePath2(const char* path) {
  CString copy(path);
  copy.TrimRight();
  copy.Replace('/', '\\');
  std::string text = copy.str();
  RefExpandPass(text, RefForm{'{', '$', '}', false});
  RefExpandPass(text, RefForm{'$', '\0', '\\', true});
  RefExpandPass(text, RefForm{'%', '\0', '%', false});
  return CString(text.c_str()).str();
}

}  // namespace lindqar::test

#endif  // LINDQAR_TESTS_PATHS_REFERENCE_PATHS_H
