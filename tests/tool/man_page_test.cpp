// SPDX-License-Identifier: MIT
// The manual page of lindqar as man shows it on a terminal of 80 columns: every section a
// reader looks for, and no line wider than the terminal.
#include "tests/tool/tool_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lindqar::test {
namespace {

// The characters of a line of UTF-8 text: man draws hyphens and quotes as such.
[[maybe_unused]] std::size_t Columns(const std::string& line) {
  std::size_t columns = 0;
  for (const char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return columns;
}

TEST(ToolManPage, FitsEightyColumnsWithEverySection) {
#ifndef LINDQAR_MAN_PAGE
  GTEST_SKIP() << "no manual page in this build (help2man, or a cross build)";
#else
  const std::optional<ProcessResult> shown =
      RunProgram("/bin/sh",
                 {"-c",
                  "command -v man > /dev/null || exit 77; MANWIDTH=80 LC_ALL=C.UTF-8 man -P cat -l \"$0\"",
                  LINDQAR_MAN_PAGE});
  ASSERT_TRUE(shown.has_value());
  if (shown->exitCode == 77) GTEST_SKIP() << "man is not installed";
  ASSERT_EQ(shown->exitCode, 0) << shown->err;
  const std::vector<std::string> lines = Lines(shown->out);
  ASSERT_GT(lines.size(), 100u) << shown->out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(Columns(lines[i]), 80u) << "line " << i + 1 << ": " << lines[i];
  }
  for (const std::string heading : {"NAME",
                                    "SYNOPSIS",
                                    "DESCRIPTION",
                                    "OPTIONS",
                                    "EXIT STATUS",
                                    "ENVIRONMENT",
                                    "EXAMPLES",
                                    "SEE ALSO",
                                    "COPYRIGHT"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), heading), lines.end()) << heading;
  }
  // Every command has its part of the description, its options in it.
  for (const std::string command : {"env [",
                                    "find [",
                                    "fetch [",
                                    "checksum [",
                                    "sort [",
                                    "resolve [",
                                    "native [",
                                    "match [",
                                    "version-compare [",
                                    "whoami [",
                                    "tail [",
                                    "time ["}) {
    EXPECT_NE(shown->out.find("   lindqar " + command), std::string::npos) << command;
  }
  EXPECT_NE(shown->out.find("--buffer-size SIZE"), std::string::npos);
  EXPECT_NE(shown->out.find("TMPDIR"), std::string::npos);
#endif
}

}  // namespace
}  // namespace lindqar::test
