// SPDX-License-Identifier: MIT
// The process-wide caches' rules, on caches of the test's own: an empty read keeps nothing,
// the first kept value stays, and first calls racing on several threads agree on one value.
#include "frame/caches.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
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
  EXPECT_EQ(cache.get(read).str(), "");
  EXPECT_EQ(cache.get(read).str(), "");
  EXPECT_EQ(reads, 2);  // each call read again
  variable = " C:/inst\\ ";
  EXPECT_EQ(cache.get(read).str(), " C:/inst\\ ");
  variable = "D:\\other";
  EXPECT_EQ(cache.get(read).str(), " C:/inst\\ ");
  variable.clear();
  EXPECT_EQ(cache.get(read).str(), " C:/inst\\ ");
  EXPECT_EQ(reads, 3);  // a kept text is not read again
}

TEST(KeptText, RacingFirstReadsAllReturnTheOneTextKept) {
  KeptText cache;
  std::vector<std::string> got(kThreads);
  RunTogether(kThreads, [&](int i) { got[i] = cache.get([i] { return "root-" + std::to_string(i); }).str(); });
  const std::set<std::string> distinct(got.begin(), got.end());
  ASSERT_EQ(distinct.size(), 1u);
  EXPECT_EQ(got[0].rfind("root-", 0), 0u);
  EXPECT_EQ(cache.get([] { return std::string("later"); }).str(), got[0]);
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
    EXPECT_EQ(answer.get(compute), first);
    next = !first;
    EXPECT_EQ(answer.get(compute), first);
    EXPECT_EQ(computed, 1);
  }
}

TEST(FixedAnswer, RacingFirstCallsAllReturnTheOneAnswerFixed) {
  FixedAnswer answer;
  std::vector<int> got(kThreads, -1);
  RunTogether(kThreads, [&](int i) { got[i] = answer.get([i] { return i % 2 == 0; }) ? 1 : 0; });
  const std::set<int> distinct(got.begin(), got.end());
  ASSERT_EQ(distinct.size(), 1u);
  EXPECT_EQ(answer.get([&] { return got[0] == 0; }), got[0] == 1);
}

}  // namespace
