// SPDX-License-Identifier: MIT
// Output that cannot be written is an error, never a success: every command, with its
// standard output on a full device or on a pipe nobody reads, says "write error" and
// exits 2.
#include "tests/tool/tool_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lindqar::test {
namespace {

using ToolWriteErrors = SiteTest;

TEST_F(ToolWriteErrors, EveryCommandReportsAFailedWrite) {
  TempDir dir;
  const std::string file = dir / "data.cns";
  WriteFile(file, "H\nb\na\n");
  const std::string sums = dir / "sums.txt";
  WriteFile(sums, "CA6598D0  " + file + "\n");
  struct Case {
    std::vector<std::string> args;
    std::string input;
  };
  const Case cases[] = {
      {{"env"}, ""},
      {{"env", "--json"}, ""},
      {{"find", "user.cns"}, ""},
      {{"fetch", "shared.tbl"}, ""},
      {{"checksum", file}, ""},
      {{"checksum", "--check", sums}, ""},
      {{"checksum"}, "H\nabc"},
      {{"sort"}, "b\na\n"},
      {{"sort", file}, ""},
      {{"resolve", "x"}, ""},
      {{"native", "x"}, ""},
      {{"match", "*", "x"}, ""},
      {{"version-compare", "1", "2"}, ""},
      {{"whoami"}, ""},
      {{"tail"}, ""},
      {{"time"}, ""},
      {{"--help"}, ""},
      {{"--version"}, ""},
      {{"sort", "--help"}, ""},
  };
  for (const auto& [output, outputName] : BrokenOutputs()) {
    for (const Case& c : cases) {
      std::string trace = outputName + ":";
      for (const std::string& word : c.args) trace += " " + word;
      SCOPED_TRACE(trace);
      const ProcessResult result = RunBroken(c.args, output, c.input);
      EXPECT_EQ(result.exitCode, 2);
      const std::vector<std::string> errors = Lines(result.err);
      ASSERT_FALSE(errors.empty());
      EXPECT_EQ(errors.back().rfind("lindqar: write error: ", 0), 0u) << result.err;
      EXPECT_GT(errors.back().size(), std::string("lindqar: write error: ").size()) << "the reason is named";
    }
  }
}

}  // namespace
}  // namespace lindqar::test
