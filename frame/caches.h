// SPDX-License-Identifier: MIT
// The two kinds of value the library keeps for the life of the process, each safe when
// several threads ask for it at once, from the very first call on:
//
//   KeptText     a text kept from its first non-empty read (the installation root);
//   FixedAnswer  a yes or no fixed by its first computation (the flow answers).
//
// Reading a kept value never writes it. The first fill is published atomically: threads
// that fill at the same time may each read or compute, but exactly one value is kept and
// every call returns that one from then on.
//
//   CString root = internal::g_installRootCache.Get([] { return qevGetEnv("ZAV_HOME"); });
#ifndef LINDQAR_FRAME_CACHES_H
#define LINDQAR_FRAME_CACHES_H

#include <lindqar/platform.h>

#include <atomic>
#include <type_traits>

namespace lindqar::internal {

// A text that is empty until a read gives a non-empty one, then that text for good. An
// empty read keeps nothing, so a variable set after an unset first read is seen next time.
class KeptText {
 public:
  KeptText() = default;
  KeptText(const KeptText&) = delete;
  KeptText& operator=(const KeptText&) = delete;
  ~KeptText() { delete kept_.load(std::memory_order_acquire); }

  // The kept text; else the std::string `read` gives, kept when it is not empty. When two
  // first reads race, the text published first is kept, and both calls return it.
  template <class Read>
  CString Get(Read read) {
    if (const CString* kept = kept_.load(std::memory_order_acquire)) return *kept;
    CString value(read().c_str());
    if (value.IsEmpty()) return value;
    const CString* candidate = new CString(value);
    const CString* expected = nullptr;
    if (kept_.compare_exchange_strong(expected, candidate, std::memory_order_acq_rel, std::memory_order_acquire)) {
      return value;  // kept_ owns the candidate now
    }
    delete candidate;
    return *expected;  // another thread's text was kept first
  }

 private:
  // Null until filled; written once, by the fill that wins.
  std::atomic<const CString*> kept_{nullptr};
};

// A yes or no that the first call computes and every later call returns, whatever the
// computation would give by then. Needs no construction (constant-initialised, unknown
// until the first call), so it is valid before any constructor of the library has run.
class FixedAnswer {
 public:
  constexpr FixedAnswer() = default;

  // The fixed answer; else `compute()`, fixed now. When two first calls race, the answer
  // published first is fixed, and both calls return it.
  template <class Compute>
  bool Get(Compute compute) {
    // The state is the only data published: relaxed order is enough.
    unsigned char state = state_.load(std::memory_order_relaxed);
    if (state == kUnknown) {
      const unsigned char computed = compute() ? kYes : kNo;
      if (state_.compare_exchange_strong(state, computed, std::memory_order_relaxed)) return computed == kYes;
    }
    return state == kYes;
  }

 private:
  static constexpr unsigned char kUnknown = 0;
  static constexpr unsigned char kNo = 1;
  static constexpr unsigned char kYes = 2;
  std::atomic<unsigned char> state_{kUnknown};
};
static_assert(std::is_trivially_destructible_v<FixedAnswer>, "no destruction order to keep");

}  // namespace lindqar::internal

#endif  // LINDQAR_FRAME_CACHES_H
