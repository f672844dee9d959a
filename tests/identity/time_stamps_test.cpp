// SPDX-License-Identifier: MIT
// The time stamps and the unique file-name tail, checked against strftime in UTC.
#include <lindqar/identity.h>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>

#include "identity/file_name_text.h"
#include "tests/environment/fresh_process.h"
#include "tests/support/fixtures.h"
#include "tests/support/word_size.h"

namespace {

using lindqar::test::ScopedEnv;

// "UTC0" is UTC in both the POSIX and the Windows run-time's TZ syntax.
constexpr const char* kUtc = "UTC0";

// `format` (strftime) of the UTC time `t`.
std::string Utc(std::time_t t, const char* format) {
  char text[64] = {};
  std::strftime(text, sizeof text, format, std::gmtime(&t));
  return text;
}

// Runs `read` until the clock did not tick during it, and gives the second it ran in.
std::time_t WithinOneSecond(const std::function<void()>& read) {
  for (;;) {
    const std::time_t before = std::time(nullptr);
    read();
    if (std::time(nullptr) == before) return before;
  }
}

TEST(TimeStamps, TimeToStrInTheFixedEnglishForm) {
  struct Case {
    const char* zone;
    long time;
    const char* expected;
  };
  const Case cases[] = {
      {kUtc, 0, "Thu Jan 01 00:00:00 1970"},
      {kUtc, 2147483647, "Tue Jan 19 03:14:07 2038"},
      {kUtc, 1331111103, "Wed Mar 07 09:05:03 2012"},  // every field with a leading zero
      {kUtc, 1000000000, "Sun Sep 09 01:46:40 2001"},
      {"CET-1", 0, "Thu Jan 01 01:00:00 1970"},  // local time: one hour east of UTC
      // Rejected by the local-time conversion: empty rather than garbage.
      {kUtc, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.time));
    ScopedEnv tz("TZ", c.zone);
    EXPECT_STREQ(lindqar::qevTimeToStr(c.time), c.expected);
  }
  if (lindqar::test::LongHolds64Bits()) {
    // Past the 32-bit range, where a long can hold it (not on Windows, 32- or 64-bit):
    // rejected, not cut to another time.
    ScopedEnv tz("TZ", kUtc);
    EXPECT_STREQ(lindqar::qevTimeToStr(static_cast<long>(2147483648ll)), "");
  }
}

TEST(TimeStamps, GetTimeIsTimeToStrOfNowWithALineFeed) {
  ScopedEnv tz("TZ", kUtc);
  CString now;
  const std::time_t t = WithinOneSecond([&] { lindqar::qevGetTime(now); });
  ASSERT_EQ(now.GetLength(), 25);
  EXPECT_EQ(now[24], '\n');
  EXPECT_STREQ(now, lindqar::qevTimeToStr(static_cast<long>(t)) + "\n");
  EXPECT_STREQ(now, Utc(t, "%a %b %d %H:%M:%S %Y\n").c_str());
}

TEST(TimeStamps, TimeStringInTheNumericForm) {
  ScopedEnv tz("TZ", kUtc);
  std::string now;
  const std::time_t t = WithinOneSecond([&] { now = lindqar::qevGetTimeString(); });
  EXPECT_EQ(now, Utc(t, "%Y-%m-%d %H:%M:%S"));
}

TEST(TimeStamps, FileNameTailNamesUserHostAndTime) {
  ScopedEnv tz("TZ", kUtc);
  CString tail;
  const std::time_t t = WithinOneSecond([&] { lindqar::qevGenerateUniqueFileNameTail(tail); });
  // The tail has fallbacks of its own for names the system cannot give.
  const CString user = lindqar::qevGetUserName();
  const CString host = lindqar::qevGetMachineAdress();
  const std::string expected = std::string("_") + (user == "Unknown" ? "Unknown_User" : user.GetString()) + "_" +
                               (host == "Unknown" ? "Unknown_Host" : host.GetString()) + Utc(t, "_%Y_%m_%d_%H_%M_%S");
  EXPECT_STREQ(tail, expected.c_str());
}

// The names go into the tail as a part of a file name, never as a path.
TEST(TimeStamps, TailNamesHoldNoCharacterAFileNameCannotHold) {
  const struct {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"ordinary names are unchanged", "john.smith PC-01 \xE9", "john.smith PC-01 \xE9"},
      {"separators", "../..\\x", ".._.._x"},
      {"drive colon and wildcards", "C:*?", "C___"},
      {"quotes, angles and bar", "a\"<b>|c", "a__b__c"},
      {"control characters", std::string("a\tb\x01\x7F", 5), "a_b__"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lindqar::internal::FileNamePart(c.text), c.expected);
  }
}

// A tail fits in a file name whatever the names: 255 characters at most, the time part whole.
TEST(TimeStamps, TailNamesAreCutToFitAFileName) {
  const std::string huge(100 * 1024, 'u');
  const struct {
    const char* name;
    std::string user, host;
    std::size_t userKeeps, hostKeeps;
  } cases[] = {
      {"names that fit stay whole", std::string(200, 'u'), std::string(33, 'h'), 200, 33},
      {"a long user beside a short host", huge, "PC01", 229, 4},
      {"a short user beside a long host", "john", huge, 4, 229},
      {"both long: each keeps half", huge, huge, 116, 117},
      {"one a little over its half", std::string(200, 'u'), std::string(100, 'h'), 133, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string user = c.user, host = c.host;
    lindqar::internal::FitInFileName(user, host, 22);  // the separators and the time part
    EXPECT_EQ(user, c.user.substr(0, c.userKeeps));
    EXPECT_EQ(host, c.host.substr(0, c.hostKeeps));
  }
}

// The logon name comes from LOGNAME when no account names the user: 100 KB of it still
// gives a tail that fits in a file name.
TEST(TimeStamps, ATailOfAHundredKilobyteLogonNameFitsAFileName) {
  if (!lindqar::test::CanRunWithoutAccount()) GTEST_SKIP() << "cannot run as a user without an account";
  lindqar::test::InFreshProcess([] {
    lindqar::test::RunWithoutAccount();
    ScopedEnv tz("TZ", kUtc);
    ScopedEnv logname("LOGNAME", std::string(100 * 1024, 'n'));
    ASSERT_EQ(lindqar::qevGetUserName().GetLength(), 100 * 1024);
    CString tail;
    const std::time_t t = WithinOneSecond([&] { lindqar::qevGenerateUniqueFileNameTail(tail); });
    const CString machine = lindqar::qevGetMachineAdress();
    const std::string host = machine == "Unknown" ? "Unknown_Host" : machine.str();
    const std::string user(233 - host.size(), 'n');
    EXPECT_EQ(tail.str(), "_" + user + "_" + host + Utc(t, "_%Y_%m_%d_%H_%M_%S"));
    EXPECT_EQ(tail.GetLength(), 255);
  });
}

}  // namespace
