// SPDX-License-Identifier: MIT
// How many random cases a test that compares the library with a reference runs, per build.
//   for (int round = 0; round < RandomCases(60000); ++round) ...
#ifndef LINDQAR_TESTS_SUPPORT_CASE_COUNT_H
#define LINDQAR_TESTS_SUPPORT_CASE_COUNT_H

namespace lindqar::test {

// `count` where the test program runs on the build machine's own processor; a tenth of it
// (at least 1) where it runs under an emulator (the Linux cross builds, qemu-user), which
// runs such a test some twenty times slower. What those builds are for, another byte order
// and an unsigned char, shows on nearly every case; the rare inputs that the full count is
// there to reach are found by the builds that run it.
int RandomCases(int count);

}  // namespace lindqar::test

#endif  // LINDQAR_TESTS_SUPPORT_CASE_COUNT_H
