// SPDX-License-Identifier: MIT
// Death tests under an emulator. The "threadsafe" style starts the test program again
// (execv of its own path) for the test alone; a cross build's program cannot be started
// so when the machine runs it through an emulator without a binfmt handler. GoogleTest
// takes the command of that new process from its injectable argument list: this puts the
// emulator's command before the program's own arguments, once GoogleTest has read them.
// Compiled into each test program of a build that has an emulator (tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/process.h"

namespace {

class EmulatedDeathTests : public ::testing::Environment {
 public:
  void SetUp() override {
    std::vector<std::string> command = lindqar::test::EmulatorCommand();
    const std::vector<std::string> own = ::testing::internal::GetArgvs();
    command.insert(command.end(), own.begin(), own.end());
    ::testing::internal::SetInjectableArgvs(command);
  }
};

::testing::Environment* const registered = ::testing::AddGlobalTestEnvironment(new EmulatedDeathTests);

}  // namespace
