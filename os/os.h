// SPDX-License-Identifier: MIT
// The operating-system layer: the only door from the library to the system.
//
// Everything above this header is portable C++. Each backend (os/posix.cpp, os/win32.cpp)
// implements these functions with its system's own services; no other file includes a
// system header. The interface speaks plain C++ and keeps the Windows meanings that the
// library's callers rely on (attribute bits, file-exception causes, 32-bit time).
//
// Failures. Every call that can fail returns an os::Result<T> (os/result.h), or an
// os::Status when it has no value to give, carrying the system's error code on failure:
//
//   const os::Result<std::uint32_t> attributes = os::fileAttributes("C:\\data");
//   if (attributes && (*attributes & os::kAttrDirectory) != 0) { ... }
//
// The calls that cannot fail (nativePath, setErrorMode, processId, currentTime32) return
// their value as it is. Names: functions and members lowerCamelCase, types and
// enumerators UpperCamelCase, constants kUpperCamelCase.
//
// Path texts are passed exactly as the library holds them (backslashes and all); nativePath
// says what each backend hands to the system.
#ifndef LINDQAR_OS_OS_H
#define LINDQAR_OS_OS_H

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "os/result.h"

namespace lindqar::os {

// ---------------------------------------------------------------------------------------
// Path hand-over
// ---------------------------------------------------------------------------------------

// The path text as this system's services take it: the POSIX backend turns every
// backslash into a slash; Windows takes the text as it stands. Every call below that takes
// a path hands it to the system in this form.
std::string nativePath(const std::string& path);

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

// Attributes of the entry at `path`; fails when it cannot be queried (missing, bad path).
Result<std::uint32_t> fileAttributes(const std::string& path);

struct FileStatus {
  std::uint32_t attributes = 0;
  std::uint64_t size = 0;  // 0 for a directory
};
// Attributes and size of the entry at `path`; fails when it cannot be queried.
Result<FileStatus> fileStatus(const std::string& path);

struct DirEntry {
  std::string name;  // bare name, without the directory of the pattern
  std::uint32_t attributes = 0;
};
// Entries matching `pattern` (wildcards "*" and "?" in the last component), in the order
// the system yields them; "." and ".." are listed as Windows lists them. A pattern that
// matches nothing gives an empty list; a directory that cannot be searched (missing,
// unreadable) fails.
Result<std::vector<DirEntry>> findFiles(const std::string& pattern);

// How makeDirectory succeeded: an entry of that name that is already there (a directory
// or a file) is not a failure but this answer, as the run-time's EEXIST (17) tells it.
enum class MadeDirectory { Created, AlreadyThere };
// Makes one directory; its parent must exist.
Result<MadeDirectory> makeDirectory(const std::string& path);

// Removes a file. A read-only file and a directory are refused, as Windows refuses them.
Status removeFile(const std::string& path);
// Removes a file that this process created itself (a probe, a temporary copy), whatever
// its permission bits: under a umask of 0222 such a file comes out read-only, and the
// read-only rule of removeFile would leave it behind. A directory is still refused.
Status removeCreatedFile(const std::string& path);

// Which file an entry is, whatever name or link leads to it: device and inode on POSIX,
// volume serial number and file index on Windows. Two names are one file exactly when
// their identities are equal.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const FileIdentity& other) const { return volume == other.volume && index == other.index; }
  bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

// Sets the process's error mode (1 suppresses system error dialogs, 0 is the default) and
// returns the previous one. POSIX has no such dialogs: accepted and ignored.
int setErrorMode(int mode);

// The process's current directory.
Result<std::string> currentDirectory();
// Makes `path` the current directory; an empty path fails.
Status setCurrentDirectory(const std::string& path);

// The current directory, kept so that the process can come back to it after a change:
// POSIX keeps a handle of the directory itself (open(".") and fchdir), so a directory
// removed, renamed or unreadable meanwhile is found again; Windows keeps its path, which
// cannot change while the directory is current (Windows refuses to remove or rename it).
struct SavedDirectory {
  std::intptr_t handle = -1;  // POSIX: the open descriptor; -1 on Windows
  std::string path;           // Windows: the path; empty on POSIX
};
// Fails when the directory cannot be kept (POSIX: no descriptor left, or not even a
// handle for search alone): a caller should then not leave it at all.
Result<SavedDirectory> saveCurrentDirectory();
// Makes the saved directory current again.
Status returnToDirectory(const SavedDirectory& saved);
// Lets go of what saveCurrentDirectory kept; after it `saved` is empty. Released even
// when the call reports a failure.
Status releaseDirectory(SavedDirectory& saved);

// ---------------------------------------------------------------------------------------
// Open files
// ---------------------------------------------------------------------------------------

// A handle of an open file (a descriptor on POSIX, a HANDLE on Windows).
using FileHandle = std::intptr_t;

enum class Access { Read, Write, ReadWrite };
enum class Creation {
  OpenExisting,  // fail when absent
  CreateAlways,  // create, or truncate an existing file
  OpenAlways,    // open, creating when absent, never truncating
  CreateNew,     // create; fail when an entry of that name exists
};

// Opens a regular file. A directory is refused, as Windows refuses it, and so is every
// entry that is no regular file (a FIFO, a socket, a device, a pipe): opening or reading
// one may wait for ever or never end. The POSIX backend opens without blocking
// (O_NONBLOCK | O_NOCTTY), checks the type with fstat and only then clears O_NONBLOCK;
// Windows asks GetFileType. Such an entry fails with ENOTSUP (POSIX) or
// ERROR_NOT_SUPPORTED (Windows), whose cause is FileCause::AccessDenied.
Result<FileHandle> openFile(const std::string& path, Access access, Creation creation);
// Which file is open under `file` (see FileIdentity).
Result<FileIdentity> fileIdentity(FileHandle file);
// Which file the entry at `path` is, a link followed; fails when there is no such entry.
Result<FileIdentity> entryIdentity(const std::string& path);
// Reads up to `size` bytes: the count read, 0 at end of file.
Result<std::size_t> readFile(FileHandle file, void* buffer, std::size_t size);
// Writes all `size` bytes or fails.
Status writeFile(FileHandle file, const void* buffer, std::size_t size);
Result<std::uint64_t> fileSize(FileHandle file);
// Closes the handle; it is closed even when the call reports a failure.
Status closeFile(FileHandle file);

// ---------------------------------------------------------------------------------------
// New files that take their name only when they are complete
// ---------------------------------------------------------------------------------------

// A file made for a destination: open for writing in the destination's directory, under
// no name of its own where the system allows it. The calls follow one order:
// createNewFile, writeFile on `file`, finishNewFile, publishNewFile, and discardNewFile in
// every case, which lets go of what is left.
struct NewFile {
  FileHandle file = -1;       // open for writing until finishNewFile (the POSIX unnamed file: until discard)
  FileHandle directory = -1;  // POSIX: the destination's directory, every call relative to it; -1 on Windows
  std::string directoryPath;  // Windows: the destination's directory, separator included
  std::string name;           // the destination's last component
  std::string temporaryName;  // the file's own name in the directory; empty while it has none
  bool published = false;     // the file has taken the destination's name
};

// The name a named new file takes in its directory: ".lindqar-", 16 hexadecimal digits of
// a value from the system's random source, ".tmp". Nobody can guess it beforehand.
inline std::string temporaryFileName(std::uint64_t random) {
  static const char kDigits[] = "0123456789abcdef";
  std::string name = ".lindqar-";
  for (int shift = 60; shift >= 0; shift -= 4) name += kDigits[(random >> shift) & 0xF];
  return name + ".tmp";
}

// Makes a new file for `destination` (which is not touched). POSIX opens the destination's
// directory once and makes every later call relative to that handle, so the length of the
// directory's path never matters past that open, and a directory moved meanwhile keeps
// the file. On Linux the file has no name at all (O_TMPFILE) until it is published: a
// killed process leaves nothing. Where the file system refuses unnamed files, and on
// Windows, it gets a name of its own (temporaryFileName), created exclusively and without
// following links; a name that is taken, by whatever entry, only moves it on to the next
// one. Fails for a reason of the directory (missing, no permission, full, read-only), and
// with ENOTSUP (Windows: ERROR_NOT_SUPPORTED) when the destination exists and is no file
// (a FIFO, a socket, a device; on Windows anything GetFileType does not call a disk file).
Result<NewFile> createNewFile(const std::string& destination);
// Ends the writing and reports what a close of the file reports (a write that a file
// system carries out only then, and fails); a file whose finish failed must not be
// published. The named file's handle is closed here (also on failure); the POSIX unnamed
// file keeps its handle for publishNewFile, and a close of a duplicate reports instead.
Status finishNewFile(NewFile& file);
// How publishNewFile ended when it did not fail: the file took the destination's name;
// without `replace` the name was taken already; with it an entry that is no file (a
// FIFO, a socket, a device) holds the name. In the last two cases nothing moved.
enum class Publication { Published, NameTaken, NotAFile };
// Gives the finished file the destination's name in one step that other processes see
// whole: before it the name is what it was, after it the complete file. Without
// `replace` an existing entry is never touched (Linux: the unnamed file is linked to the
// name, which fails when it exists; a named one by renameat2 with RENAME_NOREPLACE, else
// link; Windows: MoveFileExA without flags). With `replace` a regular file or a symbolic
// link is replaced, the link itself and never its target (the unnamed file is linked to a
// name of its own first, which then renames over the destination; Windows: MoveFileExA
// with MOVEFILE_REPLACE_EXISTING). A POSIX file system with neither hard links nor
// renameat2 takes the name by an exclusive create and then the rename over that empty
// file of our own.
Result<Publication> publishNewFile(NewFile& file, bool replace);
// Lets go of the new file: removes it when it has a name of its own and was not published,
// and closes its handles. The handles are closed even when the removal fails, which is
// what the call then reports.
Status discardNewFile(NewFile& file);

// The causes of a failed file operation, numbered as the platform's file exception
// (CFileException) numbers them; platform/exceptions.cpp checks that they agree.
enum class FileCause : int {
  None = 0,
  Generic = 1,
  FileNotFound = 2,
  BadPath = 3,
  TooManyOpenFiles = 4,
  AccessDenied = 5,
  InvalidFile = 6,
  RemoveCurrentDir = 7,
  DirectoryFull = 8,
  BadSeek = 9,
  HardIO = 10,
  SharingViolation = 11,
  LockViolation = 12,
  DiskFull = 13,
  EndOfFile = 14,
};
// The cause of a failure with this backend's error code; Generic for a code it does not know.
FileCause fileCauseOf(long code);

// ---------------------------------------------------------------------------------------
// The processor
// ---------------------------------------------------------------------------------------

// Whether the processor has the CRC32 instructions of AArch64 (CRC32B to CRC32X), and its
// 64-bit carry-less multiplication (PMULL, PMULL2), as the system reports its hardware
// capabilities: Linux's HWCAP_CRC32 and HWCAP_PMULL. False on every other system and
// processor. In os/processor.cpp, for every system, which the programs that compile the
// CRC-32 kernels beside the library compile too (cmake/crc_kernel.cmake).
bool processorHasArmCrc32();
bool processorHasArmPmull();

// ---------------------------------------------------------------------------------------
// Memory
// ---------------------------------------------------------------------------------------

// Asks the system to back the untouched memory at data..data+bytes with large pages where
// it can (Linux: madvise MADV_HUGEPAGE over the whole 2 MiB pages inside it), so that the
// first writes into a large scratch array fault in a few large pages rather than one page
// of 4 KiB at a time. Advice only: nothing happens where the system has no such pages, and
// nothing is reported. In os/memory.cpp, for every system.
void adviseLargePages(void* data, std::size_t bytes);

// ---------------------------------------------------------------------------------------
// Who, where, when
// ---------------------------------------------------------------------------------------

// The logon name of the user the process runs as; fails when it cannot be had.
Result<std::string> userName();
// The computer name; fails when there is none or it has more than kComputerNameMax
// characters.
Result<std::string> computerName();
// The longest computer name Windows holds (its buffer of 16 bytes less the terminator).
inline constexpr std::size_t kComputerNameMax = 15;
// The computer name a network host name gives: the name up to its first dot; empty when
// that is empty or longer than kComputerNameMax ("build-server-eu-west.example" gives "").
// A text rule, not a call into the system; the POSIX backend applies it to the host name.
inline std::string computerNameOfHost(std::string hostName) {
  const std::size_t dot = hostName.find('.');
  if (dot != std::string::npos) hostName.erase(dot);
  if (hostName.size() > kComputerNameMax) hostName.clear();
  return hostName;
}
// The value of an environment variable, exactly as stored; fails when it is unset, when
// the name is null or empty, and when it cannot be read. A value set to "" succeeds on
// POSIX; Windows keeps no empty values, so there it reads as unset.
Result<std::string> environmentVariable(const char* name);
// The length of the longest entry ("NAME=value") of the environment, 0 when it is empty.
// A name at least that long has no value (a name is found only in an entry that holds it
// and a "=" after it), so a caller may skip looking it up; the largest size_t when the
// environment cannot be walked.
std::size_t longestEnvironmentEntry();
// The per-user data folder to fall back on when neither "LOCALAPPDATA" nor "APPDATA" is
// set. POSIX follows the XDG base-directory rules: "XDG_DATA_HOME" when it is an absolute
// path, else "$HOME/.local/share" (fails without a HOME). Windows has no fallback: fails.
Result<std::string> userDataFallback();
// The process number.
long processId();
// The running program's file name without directory or ".exe".
Result<std::string> executableName();

// Seconds since 1970-01-01 00:00:00 UTC, as a signed 32-bit value; -1 past 2038-01-19 03:14:07.
std::int32_t currentTime32();

// Local calendar fields, with the C library's conventions.
struct CalendarTime {
  int year = 0;   // years since 1900
  int month = 0;  // 0..11
  int day = 0;    // 1..31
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
// Local time of a 32-bit time value by the system's rules; fails when it is rejected
// (negative values included, as the Windows run-time rejects them).
Result<CalendarTime> localTime32(std::int32_t time);

}  // namespace lindqar::os

#endif  // LINDQAR_OS_OS_H
