// SPDX-License-Identifier: MIT
// What differs with the data model of the build: LP64 on 64-bit Linux, LLP64 on 64-bit
// Windows, ILP32 on 32-bit Windows. The library keeps its own widths fixed (32-bit times,
// whatever the run-time's time_t, which is 32-bit in the 32-bit Windows build; 64-bit file
// sizes), so the builds differ in what a caller can pass, not in what the library answers.
#ifndef LINDQAR_TESTS_SUPPORT_WORD_SIZE_H
#define LINDQAR_TESTS_SUPPORT_WORD_SIZE_H

namespace lindqar::test {

// True where `long` holds 64 bits: 64-bit Linux. Both Windows builds keep it at 32 bits, so
// there a share id, process number or time given as a long ends at 2147483647.
bool LongHolds64Bits();

// True where pointers, size_t and INT_PTR hold 64 bits. False in the 32-bit Windows build:
// no one buffer or collection passes 2 GiB there, while file sizes stay 64-bit.
bool AddressesHold64Bits();

}  // namespace lindqar::test

#endif  // LINDQAR_TESTS_SUPPORT_WORD_SIZE_H
