// SPDX-License-Identifier: MIT
// What the tests of the working-directory search and its users share: a fixture that leaves
// the process-wide list and prefix empty. The library's spelling of the paths they expect
// (qevInitWdirs and qevConvertPath turn every slash into a backslash) is Backslashed.
#ifndef LINDQAR_TESTS_ENVIRONMENT_SEARCH_PATH_FIXTURE_H
#define LINDQAR_TESTS_ENVIRONMENT_SEARCH_PATH_FIXTURE_H

#include <lindqar/environment.h>
#include <lindqar/frame.h>

#include <gtest/gtest.h>

#include "tests/support/fixtures.h"

namespace lindqar::test {

// A temporary tree for each test; g_slWdir and g_versionPrefix are emptied afterwards.
class SearchPathTest : public ::testing::Test {
 protected:
  void TearDown() override {
    g_slWdir.RemoveAll();
    qevSetVersionPrefix("");
  }

  TempDir root_;
};

}  // namespace lindqar::test

#endif  // LINDQAR_TESTS_ENVIRONMENT_SEARCH_PATH_FIXTURE_H
