// SPDX-License-Identifier: MIT
// lindqar resolve, native, sort, match and version-compare: the library's answers, one
// line per argument (or per input line).
#include "tests/tool/tool_runner.h"

#include <lindqar/paths.h>
#include <lindqar/strings.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lindqar::test {
namespace {

using ToolText = ToolTest;

// The lines as the library's list sort leaves them: ignoring case, or in natural order.
std::vector<std::string> LibrarySorted(const std::vector<std::string>& lines, bool natural) {
  CStringList list;
  for (const std::string& line : lines) list.AddTail(line.c_str());
  if (natural) {
    qevAlphaSortStrings(&list, 1);
  } else {
    qevSortStrings(&list, 0);
  }
  std::vector<std::string> sorted;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) sorted.emplace_back(list.GetNext(pos).GetString());
  return sorted;
}

TEST_F(ToolText, ResolveAndNative) {
  ScopedEnv root("ROOT", std::string("D:\\tools"));
  ScopedEnv unset("LINDQAR_TOOL_UNSET", std::nullopt);
  const std::vector<std::string> args = {
      "resolve", "{$ROOT}\\bin", "$ROOT/bin", "%ROOT%\\bin", "{$LINDQAR_TOOL_UNSET}\\x", "%ROOT"};
  const std::vector<std::string> resolved = {
      "D:\\tools\\bin", "D:\\tools\\bin", "D:\\tools\\bin", "{$LINDQAR_TOOL_UNSET}\\x", "%ROOT"};
  std::vector<std::string> libraryArgs = args;
  libraryArgs.push_back("--library-form");
  ProcessResult result = Run(libraryArgs);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(Lines(result.out), resolved);
  // By default as the system writes paths, and in JSON both.
  std::vector<std::string> native;
  nlohmann::json entries = nlohmann::json::array();
  for (std::size_t i = 0; i < resolved.size(); ++i) {
    native.push_back(Native(resolved[i]));
    entries.push_back({{"input", args[i + 1]}, {"resolved", {{"path", native.back()}, {"library_path", resolved[i]}}}});
  }
  EXPECT_EQ(Lines(Run(args).out), native);
  libraryArgs.back() = "--json";
  EXPECT_EQ(JsonOf(Run(libraryArgs).out), (nlohmann::json{{"version", 1}, {"paths", entries}}));

  const std::vector<std::string> paths = {"C:\\data\\x", "a/b", "\\\\server\\share"};
  std::vector<std::string> nativeArgs = {"native"};
  std::vector<std::string> expected;
  for (const std::string& path : paths) {
    nativeArgs.push_back(path);
    expected.push_back(qevGetNativePath(CString(path.c_str())).GetString());
  }
  result = Run(nativeArgs);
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
      {{"-r"}, letters, {"c", "b", "a", "B", "A"}},
      {{"-f", "-r"}, letters, {"c", "B", "b", "a", "A"}},
      {{"-u"}, "b\na\nb\nA\na\n", {"A", "a", "b"}},
      // Unique is exact: case variants stay, in the order the library gives them.
      {{"-u", "-f"}, "a\nA\na\nb\nA\n", LibrarySorted({"a", "A", "b"}, false)},
      {{"-u", "--natural"}, "x10\nx9\nX9\nx10\n", LibrarySorted({"x10", "x9", "X9"}, true)},
      {{"--natural", "-r"}, "a1\na10\na2\n", {"a10", "a2", "a1"}},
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

// Lines end at NUL with -z, and a NUL inside a line is refused otherwise, never cut off.
TEST_F(ToolText, SortZeroTerminatedAndNulBytes) {
  ProcessResult result = Run({"sort", "-z"}, std::string("b\nx\0a\0c", 7));
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, std::string("a\0b\nx\0c\0", 8));

  result = Run({"sort"}, std::string("b\0x\na\n", 6));
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "lindqar: line 1 holds a NUL byte; lines that hold one are sorted with -z\n");
}

// Files are sorted together, "-" is stdin, and -o may name an input: it is written only
// once everything is read.
TEST_F(ToolText, SortFilesAndOutputOntoAnInput) {
  TempDir dir;
  const std::string first = dir / "first.txt", second = dir / "second.txt";
  WriteFile(first, "c\na");  // no line end after the last line
  WriteFile(second, "b\n");
  ProcessResult result = Run({"sort", first, "-", second}, "d\n");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "a\nb\nc\nd\n");

  result = Run({"sort", "-o", first, first, second});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(ReadFile(first), "a\nb\nc\n");

  // Bytes stay as they are, carriage returns too (on every system: the file is binary).
  const std::string crlf = dir / "crlf.txt";
  WriteFile(crlf, "b\r\na\r\n");
  result = Run({"sort", "-o", crlf, crlf});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadFile(crlf), "a\r\nb\r\n");

  const std::string missing = dir / "missing.txt";
  result = Run({"sort", second, missing});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err.rfind("lindqar: " + missing + ": ", 0), 0u) << result.err;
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

  // --quiet: the exit code alone.
  for (const auto& [text, code] : {std::pair<const char*, int>{"abc", 0}, {"ac", 1}}) {
    SCOPED_TRACE(text);
    result = Run({"match", "--quiet", "a?c", text});
    EXPECT_EQ(result.exitCode, code);
    EXPECT_EQ(result.out + result.err, "");
  }
}

TEST_F(ToolText, VersionCompare) {
  struct Case {
    const char* first;
    const char* second;
    const char* result;
  };
  const Case cases[] = {
      {"7.9.2", "7.9.10", "-8"},
      {"1.10", "1.9", "1"},
      {"1.2.3", "1.2.3", "0"},
      {"2007.9", "7.9", "2000"},
      {"1", "1.0.0", "-2"},
      {"", "1", "-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " vs " + c.second);
    const ProcessResult result = Run({"version-compare", c.first, c.second});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, std::string(c.result) + "\n");
  }
  EXPECT_EQ(JsonOf(Run({"version-compare", "--json", "7.9.2", "7.9.10"}).out),
            (nlohmann::json{{"version", 1},
                            {"a", "7.9.2"},
                            {"b", "7.9.10"},
                            {"difference", -8},
                            {"operator", nullptr},
                            {"holds", nullptr}}));
}

// With an operator the command is a test, as dpkg --compare-versions is: no output, exit
// 0 when the comparison holds and 1 when it does not.
TEST_F(ToolText, VersionCompareAsATest) {
  struct Case {
    const char* first;
    const char* op;
    const char* second;
    bool holds;
  };
  const Case cases[] = {
      {"7.9.2", "lt", "7.9.10", true},
      {"7.9.2", "gt", "7.9.10", false},
      {"1.2", "le", "1.2", true},
      {"1.2", "eq", "1.2", true},
      {"1.2", "ne", "1.2", false},
      {"1.10", "ge", "1.9", true},
      {"1", "eq", "1.0.0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " " + c.op + " " + c.second);
    const ProcessResult result = Run({"version-compare", c.first, c.op, c.second});
    EXPECT_EQ(result.exitCode, c.holds ? 0 : 1) << result.err;
    EXPECT_EQ(result.out + result.err, "");
  }
  const ProcessResult result = Run({"version-compare", "1", "<", "2"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.err.rfind("lindqar: unknown operator: <", 0), 0u) << result.err;
}

}  // namespace
}  // namespace lindqar::test
