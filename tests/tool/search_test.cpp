// SPDX-License-Identifier: MIT
// lindqar find and lindqar fetch on a real tree: the hits the library builds, negative
// answers with 1, and copies of shared data files.
#include "tests/tool/tool_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lindqar::test {
namespace {

using ToolSearch = SiteTest;

TEST_F(ToolSearch, Find) {
  const std::string a = Backslashed(workA()), b = Backslashed(workB());
  const std::string here = root_.path();  // the current directory as the system gives it
  WriteFile(root_ / "local.txt", "");
  ScopedCwd cwd(here);
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {{"find", "user.cns"}, {a + "\\user.cns"}},
      {{"find", "user.cns", "--all"}, {a + "\\user.cns", b + "\\user.cns"}},
      {{"find", "user.cns", "--all", "--prefix", "rel7"}, {b + "\\rel7\\user.cns"}},
      {{"find", "omra", "--dir"}, {b + "\\omra\\"}},
      {{"find", "omra"}, {b + "\\omra"}},  // a file search also finds a directory's entry
      {{"find", "local.txt", "--cwd"}, {here + "\\local.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1] + " " + std::to_string(c.args.size()));
    // The library's form with --library-form, the system's otherwise; JSON carries both.
    std::vector<std::string> args = c.args;
    args.push_back("--library-form");
    ProcessResult result = Run(args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(Lines(result.out), c.lines);
    EXPECT_EQ(result.err, "");

    std::vector<std::string> native;
    nlohmann::json hits = nlohmann::json::array();
    for (const std::string& line : c.lines) {
      native.push_back(Native(line));
      hits.push_back({{"path", Native(line)}, {"library_path", line}});
    }
    EXPECT_EQ(Lines(Run(c.args).out), native);
    args.back() = "--json";
    EXPECT_EQ(JsonOf(Run(args).out), (nlohmann::json{{"version", 1}, {"name", c.args[1]}, {"hits", hits}}));
  }
}

TEST_F(ToolSearch, FindNothingIsANegativeAnswer) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"find", "nothing.txt"},
                                                                                    {"find", "nothing.txt", "--all"},
                                                                                    {"find", "local.txt"},
                                                                                    {"find", "user.cns", "--dir"}}) {
    SCOPED_TRACE(args[1] + " " + std::to_string(args.size()));
    const ProcessResult result = Run(args);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "lindqar: not found: " + args[1] + "\n");
  }
  // With no working directory at all, the message says why.
  Set("WDIR", std::nullopt);
  const ProcessResult result = Run({"find", "user.cns"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "lindqar: not found: user.cns (WDIR is not set: there are no working directories)\n");
}

TEST_F(ToolSearch, FetchByMode) {
  const std::string shared = Native(workB() + "/omra/shared.tbl");
  const std::string target = root_ / "target";
  MakeDir(target);

  // Mode 0 hands back the file where it lies.
  ProcessResult result = Run({"fetch", "shared.tbl"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, shared + "\n");

  // Mode 1 copies a file of the shared folder into the given directory.
  result = Run({"fetch", "shared.tbl", "--mode", "1", "--dir", target});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, Native(target + "/shared.tbl") + "\n");
  EXPECT_EQ(ReadFile(target + "/shared.tbl"), ReadFile(root_ / "work/b/omra/shared.tbl"));
  EXPECT_EQ(result.err, "");

  // Mode 2 copies into the first writable working directory.
  result = Run({"fetch", "shared.tbl", "--mode", "2"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, Native(workA() + "/shared.tbl") + "\n");
  EXPECT_TRUE(PathExists(workA() + "/shared.tbl"));

  // JSON: what happened, and the file in both forms.
  result = Run({"fetch", "shared.tbl", "--json"});
  EXPECT_EQ(JsonOf(result.out),
            (nlohmann::json{{"version", 1},
                            {"name", "shared.tbl"},
                            {"mode", 0},
                            {"outcome", "ok"},
                            {"file",
                             {{"path", Native(workA() + "/shared.tbl")},
                              {"library_path", Backslashed(workA() + "/shared.tbl")}}}}));
}

// With a directory given, the library searches from there: relative working directories
// are made absolute first, so that they name what they name from the current directory.
TEST_F(ToolSearch, FetchWithDirAnchorsRelativeWorkingDirectories) {
  const std::string target = root_ / "target";
  MakeDir(target);
  ScopedCwd cwd(root_ / "work");
  Set("WDIR", "a;b");
  const ProcessResult result = Run({"fetch", "shared.tbl", "--mode", "1", "--dir", target});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, Native(target + "/shared.tbl") + "\n");
  EXPECT_EQ(ReadFile(target + "/shared.tbl"), ReadFile(root_ / "work/b/omra/shared.tbl"));
}

TEST_F(ToolSearch, FetchModeTheLibraryDoesNotReadIsAUsageError) {
  for (const char* mode : {"5", "3", "35"}) {
    SCOPED_TRACE(mode);
    const ProcessResult result = Run({"fetch", "shared.tbl", "--mode", mode});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              std::string("lindqar: --mode: ") + mode +
                  " is no copy mode (0, 1, 2, 17, 18, 33 or 34) (see 'lindqar fetch --help')\n");
  }
}

TEST_F(ToolSearch, FetchRefusedOrMissing) {
  // Mode 17 copies only read-only or shared files: a writable user.cns is used in place,
  // and the answer is 0 with the found path still printed.
  ProcessResult result = Run({"fetch", "user.cns", "--mode", "17", "--dir", root_.path()});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, Native(workA() + "/user.cns") + "\n");
  EXPECT_EQ(result.err, "lindqar: user.cns found, but mode 17 gave no copy (refused, or not wanted for this file)\n");

  // Mode 1 without a directory to copy into.
  result = Run({"fetch", "shared.tbl", "--mode", "1"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, Native(workB() + "/omra/shared.tbl") + "\n");

  result = Run({"fetch", "nothing.tbl", "--mode", "1", "--dir", root_.path()});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "lindqar: not found: nothing.tbl\n");
}

}  // namespace
}  // namespace lindqar::test
