// SPDX-License-Identifier: MIT
// Operands as the system names them, through lindqar sort and checksum against GNU sort
// and the library's checksum of the same bytes in a file; check lists against
// sha256sum -c's behaviour where the options mean the same.
#include "tests/tool/tool_runner.h"

#include <lindqar/identity.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace lindqar::test {
namespace {

using ToolOperands = ToolTest;

TEST_F(ToolOperands, StreamsAndOddNamesAsGnuToolsTakeThem) {
  if (IsWindows()) GTEST_SKIP() << "the shell's operands of POSIX";
  TempDir dir;
  const std::string input = dir / "input.txt";
  WriteFile(input, "H\n#c\nzeta\nAlpha\nbeta\nalpha\n\\x\n");
  CCrc32Dynamic engine;
  engine.Init();
  unsigned long crc = 0;
  ASSERT_EQ(engine.FileCrc32Win32(input.c_str(), crc), 0u);
  const std::string fileSum = Hex(crc);
  const std::optional<ProcessResult> gnu = RunProgram("/bin/bash", {"-c", "LC_ALL=C sort \"$0\"", input});
  ASSERT_TRUE(gnu && gnu->exitCode == 0);

  struct Case {
    std::string label;
    std::string script;  // $1 the input, $2 the directory, $3 the command
  };
  const Case cases[] = {
      // On POSIX a backslash is part of the name, not a separator.
      {"a backslash in the name", "cp \"$1\" \"$2/we\\\\ird.txt\"; \"$T\" $3 \"$2/we\\\\ird.txt\""},
      {"a FIFO", "mkfifo \"$2/fifo\"; cat \"$1\" > \"$2/fifo\" & \"$T\" $3 \"$2/fifo\"; wait"},
      {"process substitution (/dev/fd)", "\"$T\" $3 <(cat \"$1\")"},
      {"/dev/stdin", "\"$T\" $3 /dev/stdin < \"$1\""},
      {"a pipe on stdin", "cat \"$1\" | \"$T\" $3 -"},
  };
  for (const Case& c : cases) {
    for (const std::string command : {"sort", "checksum"}) {
      SCOPED_TRACE(c.label + ", " + command);
      TempDir scratch;
      const ProcessResult result = Shell(c.script, {input, scratch.path(), command});
      EXPECT_EQ(result.exitCode, 0) << result.err;
      EXPECT_EQ(result.err, "");
      if (command == std::string("sort")) {
        EXPECT_EQ(result.out, gnu->out);
      } else {
        // The line of a name with a backslash starts with one (the name is escaped).
        const std::size_t start = !result.out.empty() && result.out[0] == '\\' ? 1 : 0;
        EXPECT_EQ(result.out.substr(start, 10), fileSum + "  ") << result.out;
      }
    }
  }

  // Outputs of the system: -o /dev/null takes everything, -o /dev/stdout is the output.
  ProcessResult result = Run({"sort", "-o", "/dev/null", input});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "");
  result = Shell("\"$T\" sort -o /dev/stdout \"$1\" | cat", {input});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, gnu->out);
  // A backslash in the name of -o too.
  TempDir out;
  result = Run({"sort", "-o", out / "o\\d", input});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadFile(out / "o\\d"), gnu->out);
  EXPECT_EQ(Run({"checksum", "/dev/null"}).out, "00000000  /dev/null\n");
}

// The same list of files, checked by sha256sum -c with sha256 lines and by lindqar with
// its own: the same exit code and the same report lines on stdout.
TEST_F(ToolOperands, CheckListsAsSha256sumChecksThem) {
  if (IsWindows()) GTEST_SKIP() << "sha256sum is a tool of POSIX systems";
  TempDir dir;
  const std::string a = dir / "a.txt", b = dir / "b.txt", gone = dir / "gone.txt";
  WriteFile(a, "H\nfirst");
  WriteFile(b, "H\nsecond");
  const auto sha = [](const std::string& file) {
    const std::optional<ProcessResult> r = RunProgram("/usr/bin/sha256sum", {file});
    return r && r->exitCode == 0 ? r->out.substr(0, 64) : std::string();
  };
  const auto crc = [](const std::string& file) {
    CCrc32Dynamic engine;
    engine.Init();
    unsigned long value = 0;
    engine.FileCrc32Win32(file.c_str(), value);
    return Hex(value);
  };
  // The kinds of line a list holds, written for either tool.
  enum Kind { kGood, kBinaryMarker, kWrong, kBlank, kComment, kGarbage, kMissing };
  const auto list = [&](const std::vector<Kind>& kinds, bool ours) {
    std::string text;
    for (const Kind kind : kinds) {
      const auto hash = [&](const std::string& file) { return ours ? crc(file) : sha(file); };
      const std::string wrong = ours ? std::string("0BADF00D") : std::string(64, '0');
      switch (kind) {
        case kGood: text += hash(a) + "  " + a + "\n"; break;
        case kBinaryMarker: text += hash(b) + " *" + b + "\n"; break;
        case kWrong: text += wrong + "  " + b + "\n"; break;
        case kBlank: text += "\n"; break;
        case kComment: text += "# a comment\n"; break;
        case kGarbage: text += "not a checksum line\n"; break;
        case kMissing: text += hash(a) + "  " + gone + "\n"; break;
      }
    }
    return text;
  };
  struct Case {
    std::vector<Kind> lines;
    std::vector<std::string> options;
  };
  const Case cases[] = {
      {{kGood, kBinaryMarker}, {}},
      {{kGood, kBlank, kBinaryMarker, kBlank}, {}},
      {{kComment, kGood}, {}},
      {{kGood, kWrong}, {}},
      {{kGood, kGarbage}, {}},
      {{kGood, kGarbage}, {"--strict"}},
      {{kGood, kGarbage}, {"--warn"}},
      {{kGood, kMissing}, {}},
      {{kGood, kMissing}, {"--ignore-missing"}},
      {{kMissing}, {"--ignore-missing"}},
      {{kGood, kWrong}, {"--quiet"}},
      {{kGood, kWrong}, {"--status"}},
      {{kGarbage}, {}},
      {{kBlank}, {}},
  };
  for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    const Case& c = cases[i];
    std::string label = "case " + std::to_string(i);
    for (const std::string& option : c.options) label += " " + option;
    SCOPED_TRACE(label);
    const std::string theirs = dir / "theirs.sha256", ours = dir / "ours.crc";
    WriteFile(theirs, list(c.lines, false));
    WriteFile(ours, list(c.lines, true));
    std::vector<std::string> gnuArgs = {"-c"}, args = {"checksum", "-c"};
    gnuArgs.insert(gnuArgs.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), c.options.begin(), c.options.end());
    gnuArgs.push_back(theirs);
    args.push_back(ours);
    const std::optional<ProcessResult> gnu = RunProgram("/usr/bin/sha256sum", gnuArgs);
    ASSERT_TRUE(gnu.has_value());
    const ProcessResult result = Run(args);
    EXPECT_EQ(result.exitCode, gnu->exitCode) << result.err << "\nsha256sum: " << gnu->err;
    EXPECT_EQ(result.out, gnu->out);
    EXPECT_EQ(Lines(result.err).size(), Lines(gnu->err).size()) << result.err << "\nsha256sum: " << gnu->err;
  }

  // Where sha256sum differs on purpose: it checks "a" for the name "a\0zzz". A NUL
  // inside a name makes the line improperly formatted.
  const std::string nul = dir / "nul.crc";
  WriteFile(nul, list({kGood}, true) + crc(a) + "  " + a + std::string(1, '\0') + "zzz\n");
  const ProcessResult result = Run({"checksum", "-c", "--strict", nul});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, a + ": OK\n");
  EXPECT_EQ(result.err, "lindqar: warning: 1 line is improperly formatted\n");
}

// -z writes lines that end at NUL with names as they are, and --check -z reads them; the
// --total line is a comment that --check passes over.
TEST_F(ToolOperands, ZeroListsAndTheTotalLineCheckBack) {
  TempDir dir;
  const std::string a = dir / "a.txt", odd = dir / "new\nline.txt";
  WriteFile(a, "H\nabc");
  std::vector<std::string> files = {a};
  if (!IsWindows()) files.push_back(odd);
  for (const std::string& file : files) WriteFile(file, "H\n" + file);

  std::vector<std::string> args = {"checksum", "-z", "--total"};
  args.insert(args.end(), files.begin(), files.end());
  ProcessResult listed = Run(args);
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  EXPECT_EQ(listed.out.back(), '\0');
  for (const std::string& file : files) {
    // Names as they are, a line feed or a backslash of a Windows path too.
    EXPECT_NE(listed.out.find("  " + file + std::string(1, '\0')), std::string::npos) << "escaped with -z: " << file;
  }
  const std::string sums = dir / "sums";
  WriteFile(sums, listed.out);
  ProcessResult result = Run({"checksum", "-c", "-z", "--strict", sums});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  std::string expected;
  for (const std::string& file : files) expected += file + ": OK" + std::string(1, '\0');
  EXPECT_EQ(result.out, expected);

  args.erase(args.begin() + 1);
  listed = Run(args);
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  WriteFile(sums, listed.out);
  result = Run({"checksum", "-c", "--strict", sums});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(Lines(result.out).size(), files.size()) << result.out;
  EXPECT_EQ(result.err, "");
}

}  // namespace
}  // namespace lindqar::test
