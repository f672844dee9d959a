// SPDX-License-Identifier: MIT
// lindqar whoami, tail and time describe the tool's own process with the library's
// identity record, file-name tail and time stamp.
#include "tests/tool/tool_runner.h"

#include <lindqar/identity.h>

#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>

namespace lindqar::test {
namespace {

using ToolIdentity = ToolTest;

TEST_F(ToolIdentity, WhoamiDescribesTheToolsProcess) {
  // Unset here, so that a release set on the machine does not show up as the version.
  ScopedEnv release("ZAV_VERSION", std::nullopt);
  // The share id is a time in seconds. Taken between two readings of the clock, it must lie within
  // them, both ends included, since all three can fall in the same second.
  const long long before = static_cast<long long>(std::time(nullptr));
  const ProcessResult result = Run({"whoami"});
  const long long after = static_cast<long long>(std::time(nullptr));
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string& out = result.out;
  EXPECT_EQ(ReportValue(out, "application"), "lindqar");
  EXPECT_EQ(ReportValue(out, "version"), "Unknown (ZAV_VERSION is not set)");
  EXPECT_EQ(ReportValue(out, "user"), std::string(qevGetUserName().GetString()));
  EXPECT_EQ(ReportValue(out, "host"), std::string(qevGetMachineAdress().GetString()));
  // Without a pid line this is empty, which the pattern rejects just as it rejects 0 and leading
  // zeros.
  const std::string pid = ReportValue(out, "pid").value_or("");
  EXPECT_TRUE(std::regex_match(pid, std::regex("[1-9][0-9]*"))) << pid;
  // The "0" keeps stoll from throwing when the line is absent, and the lower bound then fails.
  const long long shareId = std::stoll(ReportValue(out, "share id").value_or("0"));
  EXPECT_GE(shareId, before);
  EXPECT_LE(shareId, after);
}

// The installation's release is the version of the record; JSON names every part.
TEST_F(ToolIdentity, WhoamiVersionFromTheReleaseAndJson) {
  ScopedEnv release("ZAV_VERSION", std::string("7.9.3KELV"));
  EXPECT_EQ(ReportValue(Run({"whoami"}).out, "version"), "7.9.3KELV");
  const nlohmann::json json = JsonOf(Run({"whoami", "--json"}).out);
  // This number is not the release, which JSON gives as app_version.
  EXPECT_EQ(json["version"], 1);
  EXPECT_EQ(json["application"], "lindqar");
  EXPECT_EQ(json["app_version"], "7.9.3KELV");
  EXPECT_EQ(json["user"], qevGetUserName().GetString());
  EXPECT_TRUE(json["pid"].is_number_integer());
  EXPECT_TRUE(json["share_id"].is_number_unsigned());

  // Shadows the release set above. The two objects are destroyed in reverse order, this one first.
  ScopedEnv unset("ZAV_VERSION", std::nullopt);
  EXPECT_TRUE(JsonOf(Run({"whoami", "--json"}).out)["app_version"].is_null());
}

TEST_F(ToolIdentity, TailAndTime) {
  ProcessResult result = Run({"tail"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // Compared as plain text and not as part of the pattern, because a user or host name may hold
  // characters with a meaning in a regex.
  const std::string start =
      std::string("_") + qevGetUserName().GetString() + "_" + qevGetMachineAdress().GetString() + "_";
  EXPECT_EQ(result.out.rfind(start, 0), 0u) << result.out;
  // Four digits and five groups of two, 19 characters with the underscores. regex_match must cover
  // the whole rest, so the line feed is part of the pattern.
  EXPECT_TRUE(std::regex_match(result.out.substr(start.size()), std::regex("[0-9]{4}(_[0-9]{2}){5}\n"))) << result.out;

  result = Run({"time"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(std::regex_match(result.out, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\n")))
      << result.out;
}

}  // namespace
}  // namespace lindqar::test
