// SPDX-License-Identifier: MIT
// The OS layer's who/where/when services: user and computer names, environment, error
// mode, process, program name, current time and local-time conversion.
#include "os/os.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "tests/support/fixtures.h"

namespace {

namespace os = lindqar::os;
using lindqar::test::ScopedEnv;

// Calls the OS layer on the running machine. Where an answer can be fixed in advance it is
// compared with a table; otherwise it is held against a second source, such as an earlier call or
// std::time. Environment changes go through ScopedEnv objects kept to the scope that needs them,
// because the process environment is shared by the tests. Here the name is read first, then again
// with the variables overridden, and both answers must agree.
TEST(OsNames, UserNameIsTheLogonNameNotTheEnvironment) {
  const os::Result<std::string> name = os::userName();
  ASSERT_TRUE(name.ok());
  EXPECT_FALSE(name->empty());
  EXPECT_EQ(name->find('\0'), std::string::npos);
  // The account the process runs as decides, not variables a caller can change.
  ScopedEnv user("USER", "lindqar-someone-else");
  ScopedEnv logname("LOGNAME", "lindqar-someone-else");
  ScopedEnv username("USERNAME", "lindqar-someone-else");
  // A failed second call gives "", which cannot equal the non-empty name required above.
  EXPECT_EQ(os::userName().valueOr(""), *name);
}

// The cut at the dot comes before the length check: "fifteen-chars-x.with.domain" has 27
// characters but leaves 15, which fit. A first label of 16 is refused, not shortened, and ".local"
// leaves nothing before its dot.
TEST(OsNames, ComputerNameIsTheHostNameUpToItsFirstDotAndAtMostFifteen) {
  struct Case {
    const char* host;
    std::string want;  // empty: no computer name
  };
  const Case cases[] = {
      {"build01", "build01"},
      {"build01.example.org", "build01"},
      {"a.b.c", "a"},
      {"fifteen-chars-x", "fifteen-chars-x"},
      {"fifteen-chars-x.with.domain", "fifteen-chars-x"},
      {"sixteen-chars-xy", ""},  // does not fit the 16-byte buffer with its zero
      {"sixteen-chars-xy.lan", ""},
      {".local", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(os::computerNameOfHost(c.host), c.want);
  }
  // This machine's answer follows the same rule, whatever its name.
  if (const os::Result<std::string> name = os::computerName()) {
    // Checked only on success, since a host name that is too long or starts with a dot has no
    // computer name.
    EXPECT_FALSE(name->empty());
    EXPECT_LE(name->size(), os::kComputerNameMax);
    EXPECT_EQ(name->find('.'), std::string::npos);
  }
}

TEST(OsEnvironment, ReadsSetVariablesAndNothingForUnset) {
  const char* const name = "LINDQAR_OS_TEST_VARIABLE";
  {
    // The backslash, space, semicolon and %X% must come back unchanged: nothing is split or
    // expanded.
    ScopedEnv set(name, "C:\\some where;%X%");
    const os::Result<std::string> value = os::environmentVariable(name);
    ASSERT_TRUE(value.ok());
    EXPECT_EQ(*value, "C:\\some where;%X%");
  }
  // Declared after the inner block, so the object that set the variable is already gone when this
  // one clears it.
  ScopedEnv unset(name, std::nullopt);
  // The cast gives all three entries one type; a bare nullptr would stop the list's type from
  // being deduced.
  for (const char* absent : {name, "", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(absent != nullptr ? absent : "null");
    const os::Result<std::string> value = os::environmentVariable(absent);
    EXPECT_FALSE(value.ok());
    EXPECT_NE(value.error(), 0);
  }
}

TEST(OsProcess, ErrorModeGivesThePreviousMode) {
  // The starting mode is unknown, so it is saved. Each later call checks the value set just before
  // it, and the last one puts the saved mode back.
  const int before = os::setErrorMode(1);
  EXPECT_EQ(os::setErrorMode(0), 1);
  EXPECT_EQ(os::setErrorMode(before), 0);
}

TEST(OsProcess, ProcessIdAndProgramName) {
  EXPECT_EQ(os::processId(), lindqar::test::ProcessNumber());
  EXPECT_GT(os::processId(), 0);
  // No directory, and no ".exe" on Windows.
  EXPECT_EQ(os::executableName().valueOr(""), "lindqar_os_tests");
}

TEST(OsTime, CurrentTimeIsSecondsSinceTheEpoch) {
  // Reading the clock on both sides allows for a second ticking over between calls, where a test
  // for equality would sometimes fail.
  const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
  const std::int64_t now = os::currentTime32();
  const std::int64_t after = static_cast<std::int64_t>(std::time(nullptr));
  EXPECT_GE(now, before);
  EXPECT_LE(now, after);
}

TEST(OsTime, LocalTimeFields) {
  struct Case {
    const char* zone;
    std::int32_t time;
    std::optional<os::CalendarTime> want;  // year from 1900, month from 0, weekday from Sunday
  };
  // Leaves isDst unset; the loop expects 0 for every row, as neither zone has daylight time. For
  // EST5, 172800 is January 3 00:00 UTC, so five hours earlier is January 2 19:00, year day 1.
  auto fields = [](int year, int month, int day, int hour, int minute, int second, int weekday, int yearDay) {
    os::CalendarTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    t.weekday = weekday;
    t.yearDay = yearDay;
    return std::optional<os::CalendarTime>(t);
  };
  const Case cases[] = {
      {"UTC", 0, fields(70, 0, 1, 0, 0, 0, 4, 0)},  // Thursday 1970-01-01
      {"UTC", 86399, fields(70, 0, 1, 23, 59, 59, 4, 0)},
      {"UTC", 951782400, fields(100, 1, 29, 0, 0, 0, 2, 59)},    // Tuesday 2000-02-29
      {"UTC", 2147483647, fields(138, 0, 19, 3, 14, 7, 2, 18)},  // the last 32-bit second
      {"EST5", 2 * 86400, fields(70, 0, 2, 19, 0, 0, 5, 1)},     // five hours west
      {"UTC", -1, std::nullopt},                                 // negative: rejected
      {"UTC", std::numeric_limits<std::int32_t>::min(), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.time));
    ScopedEnv zone("TZ", c.zone);
    const os::Result<os::CalendarTime> got = os::localTime32(c.time);
    ASSERT_EQ(got.ok(), c.want.has_value());
    // The assertion above made both sides agree, so this skips only rows where rejection was
    // expected.
    if (!got) continue;
    EXPECT_EQ(got->year, c.want->year);
    EXPECT_EQ(got->month, c.want->month);
    EXPECT_EQ(got->day, c.want->day);
    EXPECT_EQ(got->hour, c.want->hour);
    EXPECT_EQ(got->minute, c.want->minute);
    EXPECT_EQ(got->second, c.want->second);
    EXPECT_EQ(got->weekday, c.want->weekday);
    EXPECT_EQ(got->yearDay, c.want->yearDay);
    EXPECT_EQ(got->isDst, 0);
  }
}

}  // namespace
