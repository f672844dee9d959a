// SPDX-License-Identifier: MIT
// Time stamps in the library's two text forms, and unique file-name tails.
//
// Both forms are written here, field by field, rather than by asctime or strftime: those
// follow the locale (or, for asctime, pad the day with a blank), and the stamps must be the
// same English text everywhere. The calendar fields come from the system's local-time
// conversion (os::localTime32), so the time zone and daylight rules are the system's.
#include <lindqar/identity.h>

#include <cstdio>
#include <limits>
#include <optional>

#include "identity/file_name_text.h"
#include "os/os.h"

namespace lindqar {

namespace {

constexpr const char* kWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[12] = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The file-name tail's "_" before each name, and its time part "_YYYY_MM_DD_hh_mm_ss".
constexpr std::size_t kSeparators = 2;
constexpr std::size_t kTimePart = 20;

// Local calendar fields of a 32-bit time; nullopt when the conversion rejects it or gives
// fields that no text form can hold.
std::optional<os::CalendarTime> LocalFields(std::int32_t time) {
  const os::Result<os::CalendarTime> fields = os::localTime32(time);
  if (!fields || fields->weekday < 0 || fields->weekday > 6 || fields->month < 0 || fields->month > 11) {
    return std::nullopt;
  }
  return *fields;
}

// "Wed Mar 07 10:04:09 2012" (24 characters, no line feed): the run-time's asctime form
// with the day in two digits.
std::string FixedTextForm(const os::CalendarTime& t) {
  char text[64] = {};
  std::snprintf(text,
                sizeof text,
                "%s %s %02d %02d:%02d:%02d %04d",
                kWeekdays[t.weekday],
                kMonths[t.month],
                t.day,
                t.hour,
                t.minute,
                t.second,
                t.year + 1900);
  return text;
}

}  // namespace

void qevGetTime(CString& out) {
  const auto fields = LocalFields(os::currentTime32());
  out = fields ? (FixedTextForm(*fields) + "\n").c_str() : "";
}

std::string qevGetTimeString() {
  const auto fields = LocalFields(os::currentTime32());
  if (!fields) return std::string();
  char text[64] = {};
  std::snprintf(text,
                sizeof text,
                "%04d-%02d-%02d %02d:%02d:%02d",
                fields->year + 1900,
                fields->month + 1,
                fields->day,
                fields->hour,
                fields->minute,
                fields->second);
  return text;
}

CString qevTimeToStr(long time) {
  // Times are 32-bit: a wider long (64-bit systems) past that range is rejected like a
  // negative one, instead of being cut to some other time.
  if (time < 0 || time > std::numeric_limits<std::int32_t>::max()) return CString();
  const auto fields = LocalFields(static_cast<std::int32_t>(time));
  return fields ? CString(FixedTextForm(*fields).c_str()) : CString();
}

void qevGenerateUniqueFileNameTail(CString& out) {
  // The tail is part of a file name: the names go in with every character that a file
  // name cannot hold made "_", so that no name can make the tail a path, and cut so that
  // the tail fits in a file name (a logon name from the environment can be of any length).
  std::string user = internal::FileNamePart(os::userName().valueOr("Unknown_User"));
  std::string host = internal::FileNamePart(os::computerName().valueOr("Unknown_Host"));
  const auto fields = LocalFields(os::currentTime32());
  if (!fields) {
    internal::FitInFileName(user, host, kSeparators);
    out.Format("_%s_%s", user.c_str(), host.c_str());
    return;
  }
  internal::FitInFileName(user, host, kSeparators + kTimePart);
  out.Format("_%s_%s_%04d_%02d_%02d_%02d_%02d_%02d",
             user.c_str(),
             host.c_str(),
             fields->year + 1900,
             fields->month + 1,
             fields->day,
             fields->hour,
             fields->minute,
             fields->second);
}

}  // namespace lindqar
