// SPDX-License-Identifier: MIT
// The data model of the build, as the compiler sees it.
#include "tests/support/word_size.h"

namespace lindqar::test {

bool LongHolds64Bits() { return sizeof(long) >= 8; }

bool AddressesHold64Bits() { return sizeof(void*) >= 8; }

}  // namespace lindqar::test
