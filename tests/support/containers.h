// SPDX-License-Identifier: MIT
// The platform's string containers as standard vectors, for comparing in tests, and back.
#ifndef LINDQAR_TESTS_SUPPORT_CONTAINERS_H
#define LINDQAR_TESTS_SUPPORT_CONTAINERS_H

#include <lindqar/platform.h>

#include <string>
#include <vector>

namespace lindqar::test {

using Strings = std::vector<std::string>;

// The elements head to tail (or by index), as standard strings.
Strings Items(const CStringList& list);
Strings Items(const CStringArray& array);
// Appends every item at the tail (or the end).
void Fill(CStringList& list, const Strings& items);
void Fill(CStringArray& array, const Strings& items);

}  // namespace lindqar::test

#endif  // LINDQAR_TESTS_SUPPORT_CONTAINERS_H
