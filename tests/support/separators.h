// SPDX-License-Identifier: MIT
// The two spellings of one path that the tests compare: the library's own (every separator
// a backslash, as hosts write it and as the library returns it) and slashes throughout.
// Both rewrite the whole text, the system's part included, on every system:
//   Backslashed("/tmp/x/a\\b") == "\\tmp\\x\\a\\b"    Slashed("C:\\t\\a") == "C:/t/a"
#ifndef LINDQAR_TESTS_SUPPORT_SEPARATORS_H
#define LINDQAR_TESTS_SUPPORT_SEPARATORS_H

#include <string>

namespace lindqar::test {

// `path` with every slash a backslash: a system path in the library's form.
std::string Backslashed(std::string path);
// `path` with every backslash a slash; on Windows the system reads it as the same place.
std::string Slashed(std::string path);
// `name` in the folder `dir`, joined by the library's separator: Join("C:\\t", "a") == "C:\\t\\a".
std::string Join(const std::string& dir, const std::string& name);

}  // namespace lindqar::test

#endif  // LINDQAR_TESTS_SUPPORT_SEPARATORS_H
