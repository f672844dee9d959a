// What the tests of the working-directory search and its users share: the library's
// spelling of a path, and a fixture that leaves the process-wide list and prefix empty.
#ifndef LINDQAR_TESTS_ENVIRONMENT_SEARCH_PATH_FIXTURE_H
#define LINDQAR_TESTS_ENVIRONMENT_SEARCH_PATH_FIXTURE_H

#include <lindqar/environment.h>
#include <lindqar/frame.h>

#include <gtest/gtest.h>

#include <string>

#include "support/fixtures.h"

namespace lindqar::test {

// A path as the library writes it after qevInitWdirs or qevConvertPath: every slash a
// backslash (the system's paths on Windows already are).
inline std::string Lib(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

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
