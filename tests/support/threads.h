// SPDX-License-Identifier: MIT
// Threads that start their work at once, for the tests of concurrent first calls.
#ifndef LINDQAR_TESTS_SUPPORT_THREADS_H
#define LINDQAR_TESTS_SUPPORT_THREADS_H

#include <functional>

namespace lindqar::test {

// The number of threads the concurrency tests run.
inline constexpr int kThreads = 8;

// Runs `body(i)` for i from 0 to count - 1, each on a thread of its own, and waits for all.
// No body starts before every thread is running, so that their first calls overlap.
void RunTogether(int count, const std::function<void(int)>& body);

}  // namespace lindqar::test

#endif  // LINDQAR_TESTS_SUPPORT_THREADS_H
