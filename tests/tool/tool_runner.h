// SPDX-License-Identifier: MIT
// The end-to-end tests of the lindqar tool: running the built tool as a process, and the
// small installation tree they run it on.
#ifndef LINDQAR_TESTS_TOOL_TOOL_RUNNER_H
#define LINDQAR_TESTS_TOOL_TOOL_RUNNER_H

#include "tests/support/fixtures.h"
#include "tests/support/process.h"
#include "tests/support/separators.h"

#include <lindqar/paths.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace lindqar::test {

// Runs the tool; skips the test where the tool is not built.
class ToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef LINDQAR_TOOL_PATH
    GTEST_SKIP() << "the lindqar tool is not built in this configuration";
#endif
  }

  // A tool still running after `deadline` is killed, and the result says timedOut.
  static ProcessResult Run(const std::vector<std::string>& args, const std::string& input = std::string(),
                           std::chrono::milliseconds deadline = std::chrono::hours(1)) {
#ifdef LINDQAR_TOOL_PATH
    std::optional<ProcessResult> result = RunProgram(LINDQAR_TOOL_PATH, args, input, deadline);
    EXPECT_TRUE(result.has_value()) << "the tool could not be started";
    return result.value_or(ProcessResult());
#else
    (void)args, (void)input, (void)deadline;
    return ProcessResult();
#endif
  }

  // A bash script run with the tool as $T and `words` as $1...: the operands that only a
  // shell makes (FIFOs with a writer, process substitution, limits of ulimit). POSIX only.
  static ProcessResult Shell(const std::string& script, const std::vector<std::string>& words) {
    std::vector<std::string> args = {"-c", "T=\"$0\"; " + script};
#ifdef LINDQAR_TOOL_PATH
    args.push_back(PathToStart(LINDQAR_TOOL_PATH));
#endif
    args.insert(args.end(), words.begin(), words.end());
    std::optional<ProcessResult> result = RunProgram("/bin/bash", args);
    EXPECT_TRUE(result.has_value()) << "bash could not be started";
    return result.value_or(ProcessResult());
  }

  // Run with `output` as the tool's standard output, on which every write fails.
  static ProcessResult RunBroken(const std::vector<std::string>& args, BrokenOutput output,
                                 const std::string& input = std::string()) {
#ifdef LINDQAR_TOOL_PATH
    std::optional<ProcessResult> result = RunProgramWithBrokenOutput(LINDQAR_TOOL_PATH, args, output, input);
    EXPECT_TRUE(result.has_value()) << "the tool could not be started";
    return result.value_or(ProcessResult());
#else
    (void)args, (void)output, (void)input;
    return ProcessResult();
#endif
  }
};

// A checksum as the tool prints it: eight upper-case hex digits of its low 32 bits.
inline std::string Hex(unsigned long value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08lX", value & 0xFFFFFFFFul);
  return text;
}

// The lines of a program's output, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The text after `label` on the report line that begins with it, trimmed; nullopt when no
// line begins with it.
inline std::optional<std::string> ReportValue(const std::string& report, const std::string& label) {
  for (const std::string& line : Lines(report)) {
    if (line.compare(0, label.size(), label) != 0) continue;
    const std::size_t start = line.find_first_not_of(' ', label.size());
    return start == std::string::npos ? std::string() : line.substr(start);
  }
  return std::nullopt;
}

// A path as the tool prints it by default: the system's form of the library's text
// (slashes on POSIX, backslashes on Windows), whichever separators `path` was built with.
inline std::string Native(const std::string& path) {
  return qevGetNativePath(CString(Backslashed(path).c_str())).GetString();
}

// The tool's JSON output; a test failure (and null) when it does not parse.
inline nlohmann::json JsonOf(const std::string& out) {
  nlohmann::json parsed = nlohmann::json::parse(out, nullptr, false);
  EXPECT_FALSE(parsed.is_discarded()) << out;
  return parsed.is_discarded() ? nlohmann::json() : parsed;
}

// A small installation in a temporary directory, and the environment that points at it:
//   install/standard/vx_wq.cns, install/standard/vekt.ini      ZAV_HOME = install
//   work/a/user.cns; work/b/user.cns, work/b/omra/shared.tbl,   WDIR = a;b;missing
//   work/b/rel7/user.cns (the version prefix rel7)              ZAV_VERSION = 7.9.3KELV
// The per-user data folders point into the tree, so nothing outside it is touched.
class SiteTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    if (IsSkipped()) return;
    MakeDir(root_ / "install");
    MakeDir(root_ / "install/standard");
    WriteFile(root_ / "install/standard/vx_wq.cns", "# product\nunits = mm\n");
    WriteFile(root_ / "install/standard/vekt.ini", "[General]\nLanguage=en\n");
    for (const char* dir : {"work", "work/a", "work/b", "work/b/omra", "work/b/rel7"}) MakeDir(root_ / dir);
    WriteFile(root_ / "work/a/user.cns", "units = um\n");
    WriteFile(root_ / "work/b/user.cns", "layers = 8\n");
    WriteFile(root_ / "work/b/rel7/user.cns", "layers = 10\n");
    WriteFile(root_ / "work/b/omra/shared.tbl", "shared 1.0\n# comment\nmetal1 10\n");

    const std::string wdir = workA() + ";" + workB() + ";" + (root_ / "work/missing");
    Set("WDIR", wdir);
    Set("ZAV_HOME", root_ / "install");
    Set("ZAV_VERSION", "7.9.3KELV");
    Set("LOCALAPPDATA", root_ / "local");
    for (const char* unset : {"ZAV_PLATFORM", "VEKT_TRAQ_FLOW", "VEKT_VY_FLOW", "APPDATA"}) Set(unset, std::nullopt);
  }

  // Restores the variables newest first, so that one set twice gets its first value back.
  ~SiteTest() override {
    while (!env_.empty()) env_.pop_back();
  }

  void Set(const std::string& name, std::optional<std::string> value) {
    env_.push_back(std::make_unique<ScopedEnv>(name, std::move(value)));
  }

  std::string workA() const { return root_ / "work/a"; }
  std::string workB() const { return root_ / "work/b"; }

  TempDir root_;

 private:
  std::vector<std::unique_ptr<ScopedEnv>> env_;
};

}  // namespace lindqar::test

#endif  // LINDQAR_TESTS_TOOL_TOOL_RUNNER_H
