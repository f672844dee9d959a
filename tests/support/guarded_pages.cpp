// SPDX-License-Identifier: MIT
// Guarded memory from the system's page allocator: mmap and mprotect, or VirtualAlloc and
// VirtualProtect.
#include "tests/support/guarded_pages.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace lindqar::test {

namespace {

// Maps one block with every page inaccessible, then opens all but its first and last page for
// reading and writing. The members are set only after both steps succeed, and the destructor
// releases the whole block through them.
std::size_t PageSize() {
#if defined(_WIN32)
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwPageSize;
#else
  return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
}

}  // namespace

GuardedPages::GuardedPages(std::size_t pages) {
  const std::size_t page = PageSize();
  // Two extra pages become the guards: with 4096-byte pages, one usable page makes 12288 bytes,
  // usable from offset 4096 up to 8192.
  const std::size_t size = (pages + 2) * page;
#if defined(_WIN32)
  void* mapping = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS);
  DWORD old = 0;
  if (mapping == nullptr ||
      VirtualProtect(static_cast<unsigned char*>(mapping) + page, pages * page, PAGE_READWRITE, &old) == 0) {
    ADD_FAILURE() << "no guarded memory: error " << GetLastError();
    if (mapping != nullptr) VirtualFree(mapping, 0, MEM_RELEASE);
    return;
  }
#else
  void* mapping = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED ||
      mprotect(static_cast<unsigned char*>(mapping) + page, pages * page, PROT_READ | PROT_WRITE) != 0) {
    ADD_FAILURE() << "no guarded memory";
    // Released here because mapping_ is still null, so the destructor would skip it.
    if (mapping != MAP_FAILED) munmap(mapping, size);
    return;
  }
#endif
  mapping_ = mapping;
  mappingSize_ = size;
  begin_ = static_cast<unsigned char*>(mapping) + page;
  end_ = begin_ + pages * page;
}

GuardedPages::~GuardedPages() {
  if (mapping_ == nullptr) return;
#if defined(_WIN32)
  // MEM_RELEASE needs size 0 and the base address from VirtualAlloc, which is mapping_, not
  // begin_.
  VirtualFree(mapping_, 0, MEM_RELEASE);
#else
  munmap(mapping_, mappingSize_);
#endif
}

}  // namespace lindqar::test
