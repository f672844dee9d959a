// SPDX-License-Identifier: MIT
#include "tests/support/threads.h"

#include <atomic>
#include <thread>
#include <vector>

namespace lindqar::test {

// Each thread takes one off a shared counter and yields until it reaches 0: with count 3, the
// first two wait for the third. Joining keeps the captured references valid.
void RunTogether(int count, const std::function<void(int)>& body) {
  std::atomic<int> waiting{count};
  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    threads.emplace_back([&waiting, &body, i] {
      waiting.fetch_sub(1);
      while (waiting.load() > 0) std::this_thread::yield();
      body(i);
    });
  }
  for (std::thread& thread : threads) thread.join();
}

}  // namespace lindqar::test
