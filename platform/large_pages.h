// SPDX-License-Identifier: MIT
// Internal: an allocator for large scratch arrays that asks the system for large pages.
//
//   std::vector<std::size_t, LargePageAllocator<std::size_t>> places(n);
//
// A sort of a million texts fills some 100 MB of scratch arrays that the system hands out
// untouched, one page fault for every 4 KiB written; glibc maps each block above its mmap
// threshold afresh and returns it when freed, so every call pays them again. Advising
// large pages (os::adviseLargePages) before the first write turns them into a few faults
// of 2 MiB: the list sorts of 10^6 short texts took 12 to 18% less time, the descending
// natural sort of 10^6 tied texts 287 ms rather than 350; the natural sorts' tree of
// nodes on them took a further 5% off the ascending sort of 10^6 nested ties and 13% off
// the descending. Blocks smaller than kLargePagesFrom are left as they come.
#ifndef LINDQAR_PLATFORM_LARGE_PAGES_H
#define LINDQAR_PLATFORM_LARGE_PAGES_H

#include <cstddef>
#include <memory>
#include <vector>

#include "os/os.h"

namespace lindqar::platform {

// The block size from which large pages are asked for: two large pages.
inline constexpr std::size_t kLargePagesFrom = std::size_t{4} << 20;

template <class T>
struct LargePageAllocator {
  using value_type = T;  // NOLINT(readability-identifier-naming): the standard's name

  LargePageAllocator() = default;
  // Rebinding, as the containers do.
  template <class U>
  LargePageAllocator(const LargePageAllocator<U>& /*other*/) noexcept {}  // NOLINT(google-explicit-constructor)

  // The standard's names.
  T* allocate(std::size_t n) {  // NOLINT(readability-identifier-naming)
    T* data = std::allocator<T>().allocate(n);
    const std::size_t bytes = n * sizeof(T);  // NOLINT(bugprone-sizeof-expression): T may be a pointer
    if (bytes >= kLargePagesFrom) os::adviseLargePages(data, bytes);
    return data;
  }
  void deallocate(T* data, std::size_t n) noexcept {  // NOLINT(readability-identifier-naming)
    std::allocator<T>().deallocate(data, n);
  }

  friend bool operator==(const LargePageAllocator& /*a*/, const LargePageAllocator& /*b*/) { return true; }
  friend bool operator!=(const LargePageAllocator& /*a*/, const LargePageAllocator& /*b*/) { return false; }
};

// A vector whose storage asks for large pages once it is large.
template <class T>
using LargeVector = std::vector<T, LargePageAllocator<T>>;

}  // namespace lindqar::platform

#endif  // LINDQAR_PLATFORM_LARGE_PAGES_H
