// SPDX-License-Identifier: MIT
// Every argument reaches its command exactly as given: names with brackets, commas, blanks
// and leading dashes (after "--") through every command that takes positional arguments.
#include "tests/tool/tool_runner.h"

#include <lindqar/identity.h>
#include <lindqar/paths.h>
#include <lindqar/strings.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace lindqar::test {
namespace {

using ToolArguments = SiteTest;

// Names every system accepts as file names, each one a word CLI11 or a shell might
// rewrite: a list in brackets, a comma, an option's look.
const char* const kHostileNames[] = {
    "[draft]",
    "[a,b]",
    "a,b",
    "[x]y",
    "x=y",
    "{a}",
    "with space",
    "-dash",
    "--long",
    "--",
    "-5",
    "--prefix=x",
};

TEST_F(ToolArguments, EveryPositionalCommandTakesEachArgumentAsGiven) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  const std::string content = "H\nb\nabc\n";
  struct Command {
    std::vector<std::string> before;  // the words before the argument
    int copies;                       // how often the argument is given
    std::function<std::string(const std::string& arg)> expected;
  };
  const Command commands[] = {
      {{"find"}, 1, [&](const std::string& arg) { return Native(workA() + "/" + arg) + "\n"; }},
      {{"fetch"}, 1, [&](const std::string& arg) { return Native(workA() + "/" + arg) + "\n"; }},
      {{"checksum"},
       1,
       [](const std::string& arg) {
         CCrc32Dynamic engine;
         engine.Init();
         unsigned long crc = 0;
         engine.FileCrc32Win32(arg.c_str(), crc);
         return Hex(crc) + "  " + arg + "\n";
       }},
      {{"sort"}, 1, [](const std::string&) { return std::string("H\nabc\nb\n"); }},
      {{"resolve"}, 1, [](const std::string& arg) { return Native(qevResolvePath2(arg.c_str()).GetString()) + "\n"; }},
      {{"native"},
       1,
       [](const std::string& arg) { return std::string(qevGetNativePath(CString(arg.c_str())).GetString()) + "\n"; }},
      {{"match", "*"}, 1, [](const std::string& arg) { return arg + "\n"; }},
      // The argument as the pattern and as the text: it matches itself.
      {{"match", "--quiet"}, 2, [](const std::string&) { return std::string(); }},
      {{"version-compare", "1"},
       1,
       [](const std::string& arg) { return std::to_string(qevCompareVersions("1", arg.c_str())) + "\n"; }},
  };
  for (const char* name : kHostileNames) {
    const std::string arg = name;
    WriteFile(dir / arg, content);       // for checksum and sort
    WriteFile(workA() + "/" + arg, "");  // for find and fetch
    for (const Command& command : commands) {
      // After "--" every argument is taken as it is; before it, those that are no option.
      for (const bool dashes : {true, false}) {
        if (!dashes && arg[0] == '-') continue;
        std::vector<std::string> line = command.before;
        if (dashes) line.push_back("--");
        for (int i = 0; i < command.copies; ++i) line.push_back(arg);
        std::string trace;
        for (const std::string& word : line) trace += word + " ";
        SCOPED_TRACE(trace);
        const ProcessResult result = Run(line);
        EXPECT_EQ(result.out, command.expected(arg));
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.exitCode, 0);
      }
    }
  }
}

}  // namespace
}  // namespace lindqar::test
