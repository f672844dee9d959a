// The bulk CRC-32 kernel of the library: the raw register (no initial value, no final
// inversion) after a run of bytes, computed by the fastest kernel this build has.
#ifndef LINDQAR_IDENTITY_CRC32_KERNEL_H
#define LINDQAR_IDENTITY_CRC32_KERNEL_H

#include <cstddef>
#include <cstdint>

namespace lindqar::internal {

// The raw register after the `size` bytes at `data`, starting from `crc`: the same value
// as crc32Portable (identity/crc32_portable.h) whichever kernel runs.
std::uint32_t crc32Update(std::uint32_t crc, const unsigned char* data, std::size_t size);

}  // namespace lindqar::internal

#endif  // LINDQAR_IDENTITY_CRC32_KERNEL_H
