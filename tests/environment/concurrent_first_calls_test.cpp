// SPDX-License-Identifier: MIT
// The values cached for the life of the process, asked by eight threads at once from a
// cold start: every thread gets the answer one thread alone would get, and (in the tsan
// preset) no access races with another. Each case runs in a fresh process, so that its
// first calls are the process's first.
#include <lindqar/environment.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "tests/environment/fresh_process.h"
#include "tests/support/fixtures.h"
#include "tests/support/threads.h"

namespace {

using lindqar::test::InFreshProcess;
using lindqar::test::kThreads;
using lindqar::test::RunTogether;
using lindqar::test::ScopedEnv;

constexpr int kCallsPerThread = 2000;

// Counts the calls of `body` across threads that gave a wrong answer.
template <class Check>
int WrongAnswers(Check check) {
  std::atomic<int> wrong{0};
  RunTogether(kThreads, [&](int thread) {
    for (int call = 0; call < kCallsPerThread; ++call) {
      if (!check(thread, call)) wrong.fetch_add(1);
    }
  });
  return wrong.load();
}

TEST(ConcurrentFirstCalls, InstallRootAndPlatformOnceSet) {
  InFreshProcess([] {
    ScopedEnv home("ZAV_HOME", std::string("C:\\zav\\home"));
    ScopedEnv platform("ZAV_PLATFORM", std::string("win64"));
    EXPECT_EQ(WrongAnswers([](int thread, int) -> bool {
                return thread % 2 == 0 ? lindqar::qevGetZAV_HOME() == "C:\\zav\\home"
                                       : lindqar::qevGetZAV_PLATFORM() == "win64";
              }),
              0);
  });
}

// While the variables are unset every call reads them again; reading must never write
// the cache that other threads read.
TEST(ConcurrentFirstCalls, InstallRootAndPlatformWhileUnset) {
  InFreshProcess([] {
    ScopedEnv home("ZAV_HOME", std::nullopt);
    ScopedEnv platform("ZAV_PLATFORM", std::nullopt);
    EXPECT_EQ(WrongAnswers([](int thread, int) -> bool {
                return thread % 2 == 0 ? lindqar::qevGetZAV_HOME().IsEmpty() : lindqar::qevGetZAV_PLATFORM().IsEmpty();
              }),
              0);
  });
}

TEST(ConcurrentFirstCalls, TheFourFlows) {
  InFreshProcess([] {
    ScopedEnv version("ZAV_VERSION", std::string("7.9.3KELV"));
    ScopedEnv traq("VEKT_TRAQ_FLOW", std::string("1"));
    ScopedEnv vy("VEKT_VY_FLOW", std::nullopt);
    // Each thread starts with another question, so that every flow has concurrent first calls.
    EXPECT_EQ(WrongAnswers([](int thread, int call) -> bool {
                switch ((thread + call) % 5) {
                  case 0: return lindqar::qevIsFlowKELV();
                  case 1: return lindqar::qevIsFlowTRAQ();
                  case 2: return !lindqar::qevIsFlowVY();
                  case 3: return !lindqar::qevIsFlowOXL();
                  default: return lindqar::qevIsFlowNotSupportFeature(1) && !lindqar::qevIsFlowNotSupportFeature(2);
                }
              }),
              0);
  });
}

// Threads switch CTE mode on while others read it: a read sees off or on, never anything
// else, and once every setter is done the mode is on.
TEST(ConcurrentFirstCalls, CteModeSetWhileRead) {
  InFreshProcess([] {
    ScopedEnv version("ZAV_VERSION", std::string("9.3TRAQ"));
    EXPECT_EQ(WrongAnswers([](int thread, int) -> bool {
                if (thread < 2) {
                  lindqar::qevSetCTEMode(true);
                  return true;
                }
                const bool mode = lindqar::qevIsCTEMode();
                // TRAQ lacks feature 1 unless CTE mode is on.
                return mode || lindqar::qevIsFlowNotSupportFeature(1) || lindqar::qevIsCTEMode();
              }),
              0);
    EXPECT_TRUE(lindqar::qevIsCTEMode());
  });
}

// Every cached value at once, each thread asking in its own order.
TEST(ConcurrentFirstCalls, EveryCachedValueTogether) {
  InFreshProcess([] {
    ScopedEnv home("ZAV_HOME", std::string("/opt/zav"));
    ScopedEnv platform("ZAV_PLATFORM", std::nullopt);
    ScopedEnv version("ZAV_VERSION", std::string("7.9OXL"));
    ScopedEnv traq("VEKT_TRAQ_FLOW", std::nullopt);
    ScopedEnv vy("VEKT_VY_FLOW", std::string("on"));
    EXPECT_EQ(WrongAnswers([](int thread, int call) -> bool {
                switch ((thread * 3 + call) % 8) {
                  case 0: return lindqar::qevGetZAV_HOME() == "/opt/zav";
                  case 1: return lindqar::qevGetZAV_PLATFORM().IsEmpty();
                  case 2: return !lindqar::qevIsFlowKELV();
                  case 3: return !lindqar::qevIsFlowTRAQ();
                  case 4: return lindqar::qevIsFlowVY();
                  case 5: return lindqar::qevIsFlowOXL();
                  case 6: return !lindqar::qevIsCTEMode();
                  default: return lindqar::qevIsFlowNotSupportFeature(2) && !lindqar::qevIsFlowNotSupportFeature(11);
                }
              }),
              0);
  });
}

}  // namespace
