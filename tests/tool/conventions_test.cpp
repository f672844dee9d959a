// The tool's command-line conventions: help and version on stdout with 0, usage errors on
// stderr as "lindqar: ..." with 2, whatever CLI11's own code for them.
#include "tool/tool_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lindqar::test {
namespace {

using ToolConventions = ToolTest;

TEST_F(ToolConventions, HelpAndVersionGoToStdoutWithZero) {
  struct Case {
    std::vector<std::string> args;
    std::string stdoutHas;
  };
  const Case cases[] = {
      {{"--help"}, "Usage: lindqar"},
      {{"-h"}, "Subcommands:"},
      {{"--version"}, "lindqar "},
      {{"env", "--help"}, "Usage: lindqar env"},
      {{"checksum", "--help"}, "--total"},
      {{"fetch", "--help"}, "--mode"},
      {{"version-compare", "--help"}, "Usage: lindqar version-compare"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
    const ProcessResult result = Run(c.args);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find(c.stdoutHas), std::string::npos) << result.out;
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(ToolConventions, UsageErrorsGoToStderrWithTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string stderrHas;
  };
  const Case cases[] = {
      {{}, "lindqar: A subcommand is required"},
      {{"bogus"}, "lindqar: unknown command: bogus"},
      {{"--bogus"}, "lindqar: unknown option: --bogus"},
      {{"find"}, "lindqar: NAME is required (see 'lindqar find --help')"},
      {{"find", "a", "b"}, "lindqar: The following argument was not expected: b"},
      {{"env", "--nope"}, "lindqar: "},
      {{"fetch", "x", "--mode", "abc"}, "lindqar: Could not convert: --mode = abc"},
      {{"fetch", "x", "--mode", "-1"}, "lindqar: "},
      {{"checksum"}, "lindqar: FILE is required"},
      {{"match", "*"}, "lindqar: TEXT is required"},
      {{"version-compare", "1"}, "lindqar: B is required"},
      {{"whoami", "extra"}, "lindqar: "},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const std::string& arg : c.args) name += arg + " ";
    SCOPED_TRACE(name);
    const ProcessResult result = Run(c.args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind(c.stderrHas, 0), 0u) << result.err;
    EXPECT_EQ(Lines(result.err).size(), 1u) << result.err;
  }
}

}  // namespace
}  // namespace lindqar::test
