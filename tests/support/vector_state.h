// SPDX-License-Identifier: MIT
// The state of the processor's vector registers, as x86 reports it: whether the upper
// halves of the 32- and 64-byte registers (those of registers 0 to 15, which code of
// 16-byte registers shares) are in use, or were set to zero since they last were.
#ifndef LINDQAR_TESTS_SUPPORT_VECTOR_STATE_H
#define LINDQAR_TESTS_SUPPORT_VECTOR_STATE_H

#include <optional>

namespace lindqar::test {

// Whether those upper halves are in use now; empty where the processor cannot say (no
// x86, or no XGETBV with ECX = 1).
std::optional<bool> UpperHalvesInUse();

}  // namespace lindqar::test

#endif  // LINDQAR_TESTS_SUPPORT_VECTOR_STATE_H
