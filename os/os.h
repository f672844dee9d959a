// The operating-system layer: the only door from the library to the system.
//
// Everything above this header is portable C++. Each backend (os/posix.cpp, os/win32.cpp)
// implements these functions with its system's own services; no other file includes a
// system header. The interface speaks plain C++ and keeps the Windows meanings that the
// library's callers rely on (attribute bits, error number 17 for "exists", 32-bit time).
//
// Path texts are passed exactly as the library holds them (backslashes and all). The POSIX
// backend turns every backslash into a slash before it hands a path to the system; the
// Windows backend passes it unchanged.
#ifndef LINDQAR_OS_OS_H
#define LINDQAR_OS_OS_H

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace lindqar::os {

// ---------------------------------------------------------------------------------------
// Entries: attributes, directory search, directories, removal
// ---------------------------------------------------------------------------------------

// File attribute bits, with the values of the Windows API.
inline constexpr std::uint32_t kAttrReadOnly = 0x01;
inline constexpr std::uint32_t kAttrHidden = 0x02;
inline constexpr std::uint32_t kAttrSystem = 0x04;
inline constexpr std::uint32_t kAttrVolume = 0x08;
inline constexpr std::uint32_t kAttrDirectory = 0x10;
inline constexpr std::uint32_t kAttrArchive = 0x20;
inline constexpr std::uint32_t kAttrDevice = 0x40;
inline constexpr std::uint32_t kAttrNormal = 0x80;

// Attributes of the entry at `path`; nullopt when it cannot be queried (missing, bad path).
std::optional<std::uint32_t> fileAttributes(const std::string& path);

struct FileStatus {
  std::uint32_t attributes = 0;
  std::uint64_t size = 0;
};
// Attributes and size of the entry at `path`; nullopt when it cannot be queried.
std::optional<FileStatus> fileStatus(const std::string& path);

struct DirEntry {
  std::string name;  // bare name, without the directory of the pattern
  std::uint32_t attributes = 0;
};
// Entries matching `pattern` (wildcards "*" and "?" in the last component), in the order
// the system yields them; "." and ".." are listed as Windows lists them. Empty when
// nothing matches or the search fails.
std::vector<DirEntry> findFiles(const std::string& pattern);

// Error number of the run-time's make-directory when the path exists.
inline constexpr int kErrorExists = 17;
// 0 on success, else the run-time's error number (kErrorExists when the path exists).
int makeDirectory(const std::string& path);

// Removes a file. A read-only file is refused, as Windows refuses it. On failure returns
// false and sets `error` to the system's error code.
bool removeFile(const std::string& path, long& error);

// Sets the process's error mode (1 suppresses system error dialogs, 0 is the default) and
// returns the previous one. POSIX has no such dialogs: accepted and ignored.
int setErrorMode(int mode);

// The path text as this system's services take it: the POSIX backend turns every
// backslash into a slash; Windows takes the text as it stands.
std::string nativePath(const std::string& path);

// The process's current directory; nullopt when it cannot be read.
std::optional<std::string> currentDirectory();
bool setCurrentDirectory(const std::string& path);

// ---------------------------------------------------------------------------------------
// Open files
// ---------------------------------------------------------------------------------------

using FileHandle = std::intptr_t;
inline constexpr FileHandle kInvalidFile = -1;

enum class Access { Read, Write, ReadWrite };
enum class Creation {
  OpenExisting,  // fail when absent
  CreateAlways,  // create, or truncate an existing file
  OpenAlways,    // open, creating when absent, never truncating
  CreateNew,     // create; fail when an entry of that name exists
};

// kInvalidFile on failure, with `error` set to the system's error code.
FileHandle openFile(const std::string& path, Access access, Creation creation, long& error);
// Reads up to `size` bytes; `got` receives the count (0 at end of file).
bool readFile(FileHandle file, void* buffer, std::size_t size, std::size_t& got, long& error);
// Writes all `size` bytes or fails.
bool writeFile(FileHandle file, const void* buffer, std::size_t size, long& error);
std::optional<std::uint64_t> fileSize(FileHandle file, long& error);
bool closeFile(FileHandle file, long& error);

// The file-exception cause (CFileException::m_cause) for an error code of this backend.
int fileExceptionCause(long error);

// ---------------------------------------------------------------------------------------
// Who, where, when
// ---------------------------------------------------------------------------------------

// The logon name of the user the process runs as; nullopt when it cannot be had.
std::optional<std::string> userName();
// The computer name; nullopt on failure or when it has more than 15 characters.
std::optional<std::string> computerName();
// The longest computer name Windows holds (its buffer of 16 bytes less the terminator).
inline constexpr std::size_t kComputerNameMax = 15;
// The computer name a network host name gives: the name up to its first dot; nullopt when
// that is empty or longer than kComputerNameMax ("build-server-eu-west.example" fails).
// The POSIX backend applies it to the system's host name.
inline std::optional<std::string> computerNameOfHost(std::string hostName) {
  const std::size_t dot = hostName.find('.');
  if (dot != std::string::npos) hostName.erase(dot);
  if (hostName.empty() || hostName.size() > kComputerNameMax) return std::nullopt;
  return hostName;
}
// The value of an environment variable; nullopt when it is unset or cannot be read.
std::optional<std::string> environmentVariable(const char* name);
// The per-user data folder to fall back on when neither "LOCALAPPDATA" nor "APPDATA" is
// set. POSIX follows the XDG base-directory rules: "XDG_DATA_HOME" when it is an absolute
// path, else "$HOME/.local/share" (nullopt without a HOME). Windows has no fallback: nullopt.
std::optional<std::string> userDataFallback();
// The process number.
long processId();
// The running program's file name without directory or ".exe"; empty when unknown.
std::string executableName();

// Seconds since 1970-01-01 00:00:00 UTC, as a signed 32-bit value; -1 past 2038-01-19 03:14:07.
std::int32_t currentTime32();

// Local calendar fields, with the C library's conventions.
struct CalendarTime {
  int year = 0;     // years since 1900
  int month = 0;    // 0..11
  int day = 0;      // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 0;  // 0 = Sunday
  int yearDay = 0;  // 0..365
  int isDst = 0;
};
// The fields of the C library's broken-down time, which both backends' conversions fill.
inline CalendarTime calendarTimeOf(const std::tm& fields) {
  CalendarTime out;
  out.year = fields.tm_year;
  out.month = fields.tm_mon;
  out.day = fields.tm_mday;
  out.hour = fields.tm_hour;
  out.minute = fields.tm_min;
  out.second = fields.tm_sec;
  out.weekday = fields.tm_wday;
  out.yearDay = fields.tm_yday;
  out.isDst = fields.tm_isdst;
  return out;
}
// Local time of a 32-bit time value by the system's rules; nullopt when it is rejected
// (negative values included, as the Windows run-time rejects them).
std::optional<CalendarTime> localTime32(std::int32_t time);

}  // namespace lindqar::os

#endif  // LINDQAR_OS_OS_H
