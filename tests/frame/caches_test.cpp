// SPDX-License-Identifier: MIT
// The process-wide caches' rules, on caches of the test's own: an empty read keeps nothing,
// the first kept value stays, and first calls racing on several threads agree on one value
// (for the kept text, with every thread held between its look at the cache and its fill).
#include "frame/caches.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/threads.h"

namespace {

using lindqar::internal::FixedAnswer;
using lindqar::internal::KeptText;
using lindqar::test::kThreads;
using lindqar::test::RunTogether;

TEST(KeptText, EmptyReadsKeepNothingThenTheFirstTextStays) {
  KeptText cache;
  int reads = 0;
  std::string variable;
  auto read = [&] {
    ++reads;
    return variable;
  };
  EXPECT_EQ(cache.Get(read).str(), "");
  EXPECT_EQ(cache.Get(read).str(), "");
  EXPECT_EQ(reads, 2);  // each call read again
  variable = " C:/inst\\ ";
  EXPECT_EQ(cache.Get(read).str(), " C:/inst\\ ");
  variable = "D:\\other";
  EXPECT_EQ(cache.Get(read).str(), " C:/inst\\ ");
  variable.clear();
  EXPECT_EQ(cache.Get(read).str(), " C:/inst\\ ");
  EXPECT_EQ(reads, 3);  // a kept text is not read again
}

TEST(KeptText, RacingFirstReadsAllReturnTheOneTextKept) {
  // Not left to luck: every thread's read waits at a barrier until all threads are reading,
  // so each has found the cache empty and is between that look and its publication when
  // they go on together. A fill that stores without comparing keeps several texts in the
  // very first round; one that looks once more before a plain store is caught within a
  // few hundred rounds (the barrier lets all go within moments of each other), hence the
  // thousand.
  for (int round = 0; round < 1000; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    KeptText cache;
    std::atomic<int> reading{0};
    std::vector<std::string> got(kThreads);
    RunTogether(kThreads, [&](int i) {
      got[i] = cache
                   .Get([&, i] {
                     reading.fetch_add(1);
                     while (reading.load() < kThreads) std::this_thread::yield();
                     return "root-" + std::to_string(i);
                   })
                   .str();
    });
    const std::set<std::string> distinct(got.begin(), got.end());
    ASSERT_EQ(distinct.size(), 1u);
    EXPECT_EQ(got[0].rfind("root-", 0), 0u);
    EXPECT_EQ(cache.Get([] { return std::string("later"); }).str(), got[0]);
  }
}

TEST(FixedAnswer, TheFirstAnswerStaysWhateverItWas) {
  for (const bool first : {false, true}) {
    SCOPED_TRACE(first);
    FixedAnswer answer;
    int computed = 0;
    bool next = first;
    auto compute = [&] {
      ++computed;
      return next;
    };
    EXPECT_EQ(answer.Get(compute), first);
    next = !first;
    EXPECT_EQ(answer.Get(compute), first);
    EXPECT_EQ(computed, 1);
  }
}

TEST(FixedAnswer, RacingFirstCallsAllReturnTheOneAnswerFixed) {
  FixedAnswer answer;
  std::vector<int> got(kThreads, -1);
  RunTogether(kThreads, [&](int i) { got[i] = answer.Get([i] { return i % 2 == 0; }) ? 1 : 0; });
  const std::set<int> distinct(got.begin(), got.end());
  ASSERT_EQ(distinct.size(), 1u);
  EXPECT_EQ(answer.Get([&] { return got[0] == 0; }), got[0] == 1);
}

}  // namespace
