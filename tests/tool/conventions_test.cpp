// SPDX-License-Identifier: MIT
// The tool's command-line conventions: help and version on stdout with 0, usage errors on
// stderr as "lindqar: ..." with 2, whatever CLI11's own code for them.
#include "tests/tool/tool_runner.h"

#include <lindqar/version.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace lindqar::test {
namespace {

using ToolConventions = ToolTest;

// Each row runs the tool once. The text looked for may stand anywhere on stdout, while stderr must
// be empty, so a help text sent to the wrong stream fails twice over.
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
    // front() needs at least one argument in every row here. The table of usage errors has an
    // empty row, so that test builds its label in a loop instead.
    SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
    const ProcessResult result = Run(c.args);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find(c.stdoutHas), std::string::npos) << result.out;
    EXPECT_EQ(result.err, "");
  }
}

// The tool's own version first, then the one of the library it has loaded, then the
// copyright and licence lines as the GNU tools print them.
TEST_F(ToolConventions, VersionNamesTheToolAndTheLoadedLibrary) {
  const ProcessResult result = Run({"--version"});
  EXPECT_EQ(result.exitCode, 0);
  const std::vector<std::string> lines = Lines(result.out);
  // An ASSERT, because the lines are indexed below. All five lines count here, though only the
  // first three are compared word for word.
  ASSERT_EQ(lines.size(), 5u) << result.out;
  // The tool's version is joined in as a literal when the test is compiled, the library's is asked
  // for at run time. The two may differ, so the line must name both.
  EXPECT_EQ(
      lines[0],
      std::string("lindqar " LINDQAR_VERSION_STRING " (lindqar70 library ") + lindqar::qevGetLibraryVersion() + ")");
  EXPECT_EQ(lines[1], "Copyright (C) 2026 The lindqar70 authors.");
  EXPECT_EQ(lines[2], "License MIT: <https://opensource.org/licenses/MIT>.");
}

TEST_F(ToolConventions, UsageErrorsGoToStderrWithTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string stderrHas;
  };
  // A row that expects no more than "lindqar: " pins the prefix and leaves the wording open. The
  // two --mode rows cover a word and a number outside the list, with the same message for both.
  // After "--" the "-c" counts as an operand, so "b -c" is reported as two unexpected arguments
  // and not as an unknown option.
  const Case cases[] = {
      {{}, "lindqar: a subcommand is required"},
      {{"bogus"}, "lindqar: unknown command: bogus"},
      {{"--bogus"}, "lindqar: unknown option: --bogus"},
      {{"find"}, "lindqar: NAME is required (see 'lindqar find --help')"},
      {{"find", "a", "b"}, "lindqar: the following argument was not expected: b"},
      {{"find", "a", "--", "b", "-c"}, "lindqar: the following arguments were not expected: b -c"},
      {{"resolve", "-x"}, "lindqar: unknown option: -x (see 'lindqar resolve --help')"},
      {{"env", "--nope"}, "lindqar: "},
      {{"fetch", "x", "--mode", "abc"}, "lindqar: --mode: abc is no copy mode (0, 1, 2, 17, 18, 33 or 34)"},
      {{"fetch", "x", "--mode", "5"}, "lindqar: --mode: 5 is no copy mode (0, 1, 2, 17, 18, 33 or 34)"},
      {{"version-compare", "1", "2", "3", "4"}, "lindqar: version-compare takes A B, or A OP B (4 given)"},
      {{"checksum", "--total", "-"}, "lindqar: --total reads every file twice"},
      {{"fetch", "x", "--mode", "-1"}, "lindqar: "},
      {{"match", "*"}, "lindqar: TEXT is required"},
      {{"version-compare"}, "lindqar: VERSIONS is required"},
      {{"whoami", "extra"}, "lindqar: "},
  };
  for (const Case& c : cases) {
    std::string name;
    // The first row has no arguments at all, which leaves its label empty.
    for (const std::string& arg : c.args) name += arg + " ";
    SCOPED_TRACE(name);
    const ProcessResult result = Run(c.args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    // rfind with position 0 can match only at the very start, so this is a "starts with" test.
    // Text after the expected part, such as a hint at the command's help, is allowed.
    EXPECT_EQ(result.err.rfind(c.stderrHas, 0), 0u) << result.err;
    // Exactly one line, so neither a usage text nor a second message may follow the error.
    EXPECT_EQ(Lines(result.err).size(), 1u) << result.err;
  }
}

// The tool's help lists every command on one line; each command's help is its own, without
// the other commands or the tool's footer.
TEST_F(ToolConventions, HelpOfTheToolAndOfEachCommand) {
  // Kept by hand: a new command has to be added here, since a command that the help lists and this
  // list lacks goes unnoticed.
  const std::vector<std::string> commands = {"env",
                                             "find",
                                             "fetch",
                                             "checksum",
                                             "sort",
                                             "resolve",
                                             "native",
                                             "match",
                                             "version-compare",
                                             "whoami",
                                             "tail",
                                             "time"};
  const std::string top = Run({"--help"}).out;
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    bool listed = false;
    // The name must follow two spaces and end at a space, so that "time" is not taken as listed
    // because of a longer name that begins with it.
    for (const std::string& line : Lines(top)) listed = listed || line.rfind("  " + command + " ", 0) == 0;
    EXPECT_TRUE(listed) << top;
    const ProcessResult own = Run({command, "--help"});
    EXPECT_EQ(own.exitCode, 0);
    EXPECT_NE(own.out.find("Usage: lindqar " + command), std::string::npos) << own.out;
    // Both words belong to the tool's own help: the check after the loop finds "Exit codes" there,
    // and the first test finds "Subcommands:".
    EXPECT_EQ(own.out.find("Exit codes"), std::string::npos) << own.out;
    EXPECT_EQ(own.out.find("Subcommands"), std::string::npos) << own.out;
  }
  EXPECT_NE(top.find("Exit codes: 0 success; 1 a negative answer"), std::string::npos) << top;
}

// The bash completion knows every command and every option each command's help lists.
TEST_F(ToolConventions, CompletionKnowsEveryCommandAndOption) {
#ifdef LINDQAR_TOOL_COMPLETION
  const std::string completion = ReadFile(LINDQAR_TOOL_COMPLETION).value_or("");
  // A file that cannot be read and an empty one both end the test here.
  ASSERT_FALSE(completion.empty());
  for (const std::string& line : Lines(Run({"--help"}).out)) {
    // Command lines are those with two spaces and then a name. Options start with a dash and
    // continuation lines are indented deeper. The size is tested before line[2] is read.
    if (line.rfind("  ", 0) != 0 || line.size() < 3 || line[2] == '-' || line[2] == ' ') continue;
    // For "  env  text" the next space is at 5, and 5 - 2 gives the three letters of "env".
    const std::string command = line.substr(2, line.find(' ', 2) - 2);
    SCOPED_TRACE(command);
    EXPECT_NE(completion.find(" " + command), std::string::npos);
    const std::string help = Run({command, "--help"}).out;
    // The search goes on behind the two dashes just found, so the same option is not met again.
    for (std::size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
      // The dash is in the set, so "--library-form" is taken whole, while "--mode=" would stop at
      // the equals sign. At the end of the text this is npos, and substr then takes what is left.
      const std::size_t end =
          help.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-", at);
      const std::string option = help.substr(at, end - at);
      // Passes over a bare "--" and rows of dashes. The cast is needed because isalpha is
      // undefined for negative char values.
      if (option.size() > 2 && std::isalpha(static_cast<unsigned char>(option[2]))) {
        EXPECT_NE(completion.find(option), std::string::npos) << option;
      }
    }
  }
#else
  GTEST_SKIP() << "the completion file's location is not known to this build";
#endif
}

}  // namespace
}  // namespace lindqar::test
