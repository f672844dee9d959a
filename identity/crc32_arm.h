// SPDX-License-Identifier: MIT
// The CRC-32 kernel of AArch64 processors (identity/crc32_arm.cpp): the CRC32X, CRC32W,
// CRC32H and CRC32B instructions, which compute this CRC's register (the reflected
// polynomial 0xEDB88320, no inversion) over 8, 4, 2 and 1 bytes. It gives the raw register
// after the `size` bytes at `data`, from `crc`, for runs of any length: the same value as
// Crc32Portable.
//
// Built where cmake/crc_kernel.cmake defines LINDQAR_HAVE_ARM_CRC: AArch64 with a compiler
// that targets the CRC32 extension (-march=armv8.1-a or later, or armv8-a+crc), or that
// names it in a target attribute of the kernel alone (LINDQAR_ARM_CRC_BY_ATTRIBUTE), as for
// Debian's armv8-a; the library's choice (identity/crc32_kernel.cpp) runs it only where
// ProcessorRunsArmCrc says yes.
#ifndef LINDQAR_IDENTITY_CRC32_ARM_H
#define LINDQAR_IDENTITY_CRC32_ARM_H

#if defined(LINDQAR_HAVE_ARM_CRC)

#include <cstddef>
#include <cstdint>

namespace lindqar::internal {

std::uint32_t Crc32Arm(std::uint32_t crc, const unsigned char* data, std::size_t size);

// Whether this processor has the instructions, as the system reports it.
bool ProcessorRunsArmCrc();

#if defined(LINDQAR_HAVE_ARM_PMULL)
// Eight 16-byte lanes folded by the 64-bit carry-less multiplication (PMULL), the CRC32
// instructions for the end and for runs shorter than 256 bytes; where the processor has
// both, as ProcessorRunsArmPmull says. Built where cmake/crc_kernel.cmake defines
// LINDQAR_HAVE_ARM_PMULL: a compiler that takes "+crc+crypto" in a target attribute.
std::uint32_t Crc32ArmPmull(std::uint32_t crc, const unsigned char* data, std::size_t size);
bool ProcessorRunsArmPmull();
#endif

}  // namespace lindqar::internal

#endif  // LINDQAR_HAVE_ARM_CRC

#endif  // LINDQAR_IDENTITY_CRC32_ARM_H
