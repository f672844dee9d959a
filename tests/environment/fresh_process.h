// SPDX-License-Identifier: MIT
// Runs a check in a new process of this test program, so that the values the library
// keeps for the life of a process (the installation root, the platform name, the flow
// answers) start unread there, however many tests ran before in this process.
#ifndef LINDQAR_TESTS_ENVIRONMENT_FRESH_PROCESS_H
#define LINDQAR_TESTS_ENVIRONMENT_FRESH_PROCESS_H

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace lindqar::test {

// Runs `body` with its expectations intercepted, writes each failed one to standard
// error and returns the exit code of the child: 0 when none failed.
inline int RunIntercepted(const std::function<void()>& body) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    body();
  }
  int failures = 0;
  for (int i = 0; i < results.size(); ++i) {
    const ::testing::TestPartResult& result = results.GetTestPartResult(i);
    if (!result.failed()) continue;
    ++failures;
    std::fprintf(stderr,
                 "%s:%d: %s\n",
                 result.file_name() != nullptr ? result.file_name() : "?",
                 result.line_number(),
                 result.message());
  }
  std::fflush(nullptr);
  return failures == 0 ? 0 : 1;
}

// `body` runs in a child that GoogleTest starts afresh (the "threadsafe" death-test style
// re-executes the program for this test alone, rather than forking a copy of this
// process); the check fails with the child's failed expectations as its message. Call the
// library only inside `body`: whatever the test does before the call also runs in the
// child first.
inline void InFreshProcess(const std::function<void()>& body) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunIntercepted(body)), ::testing::ExitedWithCode(0), "");
}

}  // namespace lindqar::test

#endif  // LINDQAR_TESTS_ENVIRONMENT_FRESH_PROCESS_H
