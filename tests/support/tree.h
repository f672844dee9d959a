// SPDX-License-Identifier: MIT
// Paths in a temporary tree for the tests of path and file functions: a place in the
// system's own form (for the fixture helpers; Backslashed of support/separators.h gives the
// library's form), and the names a directory holds.
#ifndef LINDQAR_TESTS_SUPPORT_TREE_H
#define LINDQAR_TESTS_SUPPORT_TREE_H

#include <string>
#include <vector>

#include "tests/support/fixtures.h"

namespace lindqar::test {

// `relative` (backslash-separated) under `dir` in the system's own form: "<dir>/a/b" on
// POSIX, "<dir>\a\b" on Windows.
std::string SystemPath(const TempDir& dir, const std::string& relative);
// The names of the entries of `directory`, sorted; empty when it cannot be read.
std::vector<std::string> EntryNames(const std::string& directory);

}  // namespace lindqar::test

#endif  // LINDQAR_TESTS_SUPPORT_TREE_H
