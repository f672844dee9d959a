// lindqar resolve, native, sort, match and version-compare: the library's answers, one
// line per argument (or per input line).
#include "tool/tool_runner.h"

#include <lindqar/paths.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lindqar::test {
namespace {

using ToolText = ToolTest;

TEST_F(ToolText, ResolveAndNative) {
  ScopedEnv root("ROOT", std::string("D:\\tools"));
  ScopedEnv unset("LINDQAR_TOOL_UNSET", std::nullopt);
  ProcessResult result = Run({"resolve", "{$ROOT}\\bin", "$ROOT/bin", "%ROOT%\\bin", "{$LINDQAR_TOOL_UNSET}\\x", "%ROOT"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(Lines(result.out), (std::vector<std::string>{"D:\\tools\\bin", "D:\\tools\\bin", "D:\\tools\\bin",
                                                          "{$LINDQAR_TOOL_UNSET}\\x", "%ROOT"}));

  const std::vector<std::string> paths = {"C:\\data\\x", "a/b", "\\\\server\\share"};
  std::vector<std::string> args = {"native"};
  std::vector<std::string> expected;
  for (const std::string& path : paths) {
    args.push_back(path);
    expected.push_back(qevGetNativePath(CString(path.c_str())).GetString());
  }
  result = Run(args);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(Lines(result.out), expected);
}

TEST_F(ToolText, Sort) {
  struct Case {
    std::vector<std::string> flags;
    std::string input;
    std::vector<std::string> lines;
  };
  const std::string files = "file10\nfile2\nfile1\nfile2b\nfile3\n";
  const std::string letters = "b\nA\na\nB\nc";  // the last line has no line end
  const Case cases[] = {
      {{"--natural"}, files, {"file1", "file2", "file2b", "file3", "file10"}},
      {{"--natural", "--descending"}, files, {"file10", "file3", "file2b", "file2", "file1"}},
      {{"--natural"}, "b\na2\na10\na1\n", {"a1", "a2", "a10", "b"}},
      {{}, letters, {"A", "B", "a", "b", "c"}},
      {{"--ignore-case"}, letters, {"A", "a", "b", "B", "c"}},
      {{"--descending"}, letters, {"c", "b", "a", "B", "A"}},
      {{}, "", {}},
  };
  for (const Case& c : cases) {
    std::string name = "sort";
    for (const std::string& flag : c.flags) name += " " + flag;
    SCOPED_TRACE(name + " of " + std::to_string(c.lines.size()) + " lines");
    std::vector<std::string> args = {"sort"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    const ProcessResult result = Run(args, c.input);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(Lines(result.out), c.lines);
  }
}

TEST_F(ToolText, MatchPrintsMatchesAndFailsOnAnyOther) {
  ProcessResult result = Run({"match", "*.txt", "a.txt", ".txt"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "a.txt\n.txt\n");
  EXPECT_EQ(result.err, "");

  result = Run({"match", "a?c", "abc", "ac", "ABC"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "abc\n");
  EXPECT_EQ(result.err, "lindqar: no match: ac\nlindqar: no match: ABC\n");
}

TEST_F(ToolText, VersionCompare) {
  struct Case {
    const char* first;
    const char* second;
    const char* result;
  };
  const Case cases[] = {
      {"7.9.2", "7.9.10", "-8"}, {"1.10", "1.9", "1"}, {"1.2.3", "1.2.3", "0"},
      {"2007.9", "7.9", "2000"}, {"1", "1.0.0", "-2"}, {"", "1", "-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " vs " + c.second);
    const ProcessResult result = Run({"version-compare", c.first, c.second});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, std::string(c.result) + "\n");
  }
}

}  // namespace
}  // namespace lindqar::test
