// SPDX-License-Identifier: MIT
// Internal: a hint to the processor to fetch memory that a loop reaches a little later.
//
//   prefetch::Ahead(&item, 4096);   // the memory 4 KiB after item, if the machine can
//
// A hint never faults, so the memory hinted at may lie past the end of a buffer or belong
// to no object at all; the address is therefore formed as an integer, never as a pointer
// past an object. Compilers without the builtin get no hint.
#ifndef LINDQAR_PLATFORM_PREFETCH_H
#define LINDQAR_PLATFORM_PREFETCH_H

#include <cstddef>
#include <cstdint>

namespace lindqar::prefetch {

// The memory at `address`, for reading.
inline void At(std::uintptr_t address) {
#if defined(__GNUC__) || defined(__clang__)
  // The integer becomes a pointer only for the hint (hence the lint exception).
  __builtin_prefetch(reinterpret_cast<const void*>(address));  // NOLINT(performance-no-int-to-ptr)
#else
  (void)address;
#endif
}

// The memory `offset` bytes from `near` (before it when negative).
inline void Ahead(const void* near, std::ptrdiff_t offset) {
  At(reinterpret_cast<std::uintptr_t>(near) + static_cast<std::uintptr_t>(offset));
}

}  // namespace lindqar::prefetch

#endif  // LINDQAR_PLATFORM_PREFETCH_H
