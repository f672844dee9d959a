// SPDX-License-Identifier: MIT
// lindqar sort and checksum -c at the limits: byte-order runs merged from temporary files
// against GNU sort byte for byte, the runs' files gone however the sort ends, and memory
// that runs out (ulimit -v) told as trouble, never an abort.
#include "tests/tool/tool_runner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lindqar::test {
namespace {

using ToolLimits = ToolTest;

// Lines of 0 to 40 bytes of every value but the line feed and NUL, some repeated.
std::string MixedLines(std::size_t bytes) {
  std::string text;
  std::uint32_t state = 12345;
  const auto next = [&state] { return state = state * 1103515245u + 12345u, state >> 8; };
  while (text.size() < bytes) {
    const std::size_t length = next() % 41;
    std::string line;
    for (std::size_t i = 0; i < length; ++i) line += static_cast<char>(2 + next() % 254);
    for (char& c : line) c = c == '\n' ? 'n' : c;
    text += line + "\n";
    if (next() % 8 == 0) text += line + "\n";
  }
  return text;
}

TEST_F(ToolLimits, SmallBufferMergesRunsAsGnuSortOrdersThem) {
  if (IsWindows()) GTEST_SKIP() << "GNU sort is the reference";
  TempDir dir;
  const std::string input = dir / "lines.txt";
  WriteFile(input, MixedLines(2 << 20));
  struct Case {
    std::vector<std::string> ours;
    std::string gnu;
  };
  const Case cases[] = {
      {{"-S", "512K"}, ""},         // a few runs, one merge
      {{"-S", "16K"}, ""},          // more runs than one merge takes: merged in steps
      {{"-S", "16K", "-r"}, "-r"},  // the order reversed in the runs and the merges
      {{"-S", "16K", "-u"}, "-u"},  // repeats dropped across runs
      {{"--parallel=3"}, ""},       // in memory, three shares merged
      {{"--parallel=3", "-u", "-r"}, "-u -r"},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const std::string& word : c.ours) label += word + " ";
    SCOPED_TRACE(label);
    TempDir scratch;
    std::vector<std::string> args = {"sort", "-T", scratch.path()};
    args.insert(args.end(), c.ours.begin(), c.ours.end());
    args.push_back(input);
    const ProcessResult result = Run(args);
    const ProcessResult gnu = Shell("LC_ALL=C sort " + c.gnu + " \"$1\"", {input});
    ASSERT_EQ(gnu.exitCode, 0) << gnu.err;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(result.out == gnu.out) << "the output differs from LC_ALL=C sort " << c.gnu;
    EXPECT_EQ(Shell("ls -A \"$1\"", {scratch.path()}).out, "") << "temporary files left";
  }
}

// The runs' files have no name from the start, so a killed sort leaves none behind.
TEST_F(ToolLimits, KilledSortLeavesNoTemporaryFile) {
  if (IsWindows() || !PathExists("/proc/self/fd")) GTEST_SKIP() << "the shell and /proc of Linux";
  TempDir dir;
  const std::string input = dir / "lines.txt";
  WriteFile(input, MixedLines(1 << 20));
  const ProcessResult result =
      Shell("mkfifo \"$2/in\"; mkdir \"$2/tmp\"\n"
            "\"$T\" sort -S 16K -T \"$2/tmp\" \"$2/in\" > /dev/null & tool=$!\n"
            "exec 3> \"$2/in\"; cat \"$1\" >&3\n"
            "for i in $(seq 50); do [ \"$(ls -l /proc/$tool/fd | grep -c deleted)\" -gt 0 ] && break; sleep 0.1; done\n"
            "echo \"runs: $(ls -l /proc/$tool/fd | grep -c deleted)\"\n"
            "echo \"named: $(ls -A \"$2/tmp\" | wc -l)\"\n"
            "kill -9 $tool; wait $tool; exec 3>&-\n"
            "echo \"after: $(ls -A \"$2/tmp\" | wc -l)\"\n",
            {input, dir.path()});
  const std::optional<std::string> runs = ReportValue(result.out, "runs:");
  ASSERT_TRUE(runs.has_value()) << result.out << result.err;
  EXPECT_GT(std::stoi(*runs), 0) << "the sort made no run";
  EXPECT_EQ(ReportValue(result.out, "named:"), "0");
  EXPECT_EQ(ReportValue(result.out, "after:"), "0");
}

// Under an address-space limit: -f and --natural, which must hold every line, end with
// "out of memory" and exit 2; byte order sorts in runs instead; checksum -c reads a list
// larger than the limit line by line.
TEST_F(ToolLimits, MemoryThatRunsOutIsTroubleNotAnAbort) {
  if (IsWindows()) GTEST_SKIP() << "ulimit -v of the shell";
  const std::string limit = "ulimit -v 150000; ";
  if (Shell(limit + "\"$T\" --version", {}).exitCode != 0) {
    GTEST_SKIP() << "the tool cannot start under an address-space limit (a sanitizer's build)";
  }
  TempDir dir;
  const std::string input = dir / "short.txt";
  std::string lines;
  for (int i = 0; i < 2500000; ++i) lines += std::to_string(i % 1000) + "\n";
  WriteFile(input, lines);
  for (const std::string flag : {"-f", "--natural"}) {
    SCOPED_TRACE(flag);
    const ProcessResult result = Shell(limit + "\"$T\" sort " + flag + " \"$1\" > /dev/null", {input});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "lindqar: out of memory\n");
  }
  ProcessResult result =
      Shell(limit + "\"$T\" sort -T \"$2\" \"$1\" | cmp - <(LC_ALL=C sort \"$1\") && echo same", {input, dir.path()});
  EXPECT_EQ(result.out, "same\n") << result.err;

  // 200 MB of lines that are no checksum lines (1001 bytes each), then one that is.
  const std::string file = dir / "a.txt", list = dir / "list";
  WriteFile(file, "abc");
  result = Shell(
      "yes \"$(head -c 1000 /dev/zero | tr '\\0' x)\" | head -n 199800 > \"$2\"; \"$T\" checksum \"$1\" >> \"$2\"",
      {file, list});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  result = Shell(limit + "\"$T\" checksum -c \"$1\"", {list});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, file + ": OK\n");
  EXPECT_EQ(result.err, "lindqar: warning: 199800 lines are improperly formatted\n");
}

}  // namespace
}  // namespace lindqar::test
