// SPDX-License-Identifier: MIT
// The random cases of a build: fewer under an emulator.
#include "tests/support/case_count.h"

#include <algorithm>

#include "tests/support/process.h"

namespace lindqar::test {

int RandomCases(int count) { return EmulatorCommand().empty() ? count : std::max(1, count / 10); }

}  // namespace lindqar::test
