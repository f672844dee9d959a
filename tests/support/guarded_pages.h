// SPDX-License-Identifier: MIT
// Memory between two pages that may not be touched: a read past either end faults, so a
// test shows that a function reads nothing outside the bytes it was given, beyond what
// lies on their own pages.
#ifndef LINDQAR_TESTS_SUPPORT_GUARDED_PAGES_H
#define LINDQAR_TESTS_SUPPORT_GUARDED_PAGES_H

#include <cstddef>

namespace lindqar::test {

class GuardedPages {
 public:
  // `pages` readable and writable pages, with an inaccessible page on each side. Fails the
  // current test (and leaves begin() null) when the system gives no such memory.
  explicit GuardedPages(std::size_t pages);
  ~GuardedPages();
  GuardedPages(const GuardedPages&) = delete;
  GuardedPages& operator=(const GuardedPages&) = delete;

  // The first usable byte (the first of a page) and one past the last (the start of the
  // trailing guard page).
  unsigned char* begin() const { return begin_; }
  unsigned char* end() const { return end_; }

 private:
  void* mapping_ = nullptr;
  std::size_t mappingSize_ = 0;
  unsigned char* begin_ = nullptr;
  unsigned char* end_ = nullptr;
};

}  // namespace lindqar::test

#endif  // LINDQAR_TESTS_SUPPORT_GUARDED_PAGES_H
