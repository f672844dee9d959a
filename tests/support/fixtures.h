// SPDX-License-Identifier: MIT
// Shared fixtures of the test programs: temporary directories, files and scoped
// environment variables. Every platform difference the tests must know about lives here.
#ifndef LINDQAR_TESTS_SUPPORT_FIXTURES_H
#define LINDQAR_TESTS_SUPPORT_FIXTURES_H

#include <cstdint>
#include <optional>
#include <string>

namespace lindqar::test {

// A fresh, empty directory, removed with everything in it when the object goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory in the system's own form (no trailing separator).
  const std::string& path() const { return path_; }
  // `relative` under the directory, joined with the system's separator.
  std::string operator/(const std::string& relative) const;

 private:
  std::string path_;
};

// Writes `content` to `path` (created or truncated); fails the test on error.
void WriteFile(const std::string& path, const std::string& content);
// The content of `path`; nullopt when it cannot be read.
std::optional<std::string> ReadFile(const std::string& path);
bool PathExists(const std::string& path);
void MakeDir(const std::string& path);
// Makes a file read-only (or writable again) for its owner.
void SetReadOnly(const std::string& path, bool readOnly);
// `size` bytes that differ from block to block, cheaply made from `seed` (the same seed
// gives the same bytes): content for large files whose copies are compared.
std::string MixedBytes(std::size_t size, std::uint32_t seed);

// Sets (or, with nullopt, unsets) an environment variable for the life of the object,
// then restores what was there before. On Windows an empty value unsets the variable: the
// C run-time holds no empty variables, so "set but empty" is "unset" there.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

// Makes `path` the current directory for the life of the object.
class ScopedCwd {
 public:
  explicit ScopedCwd(const std::string& path);
  ~ScopedCwd();
  ScopedCwd(const ScopedCwd&) = delete;
  ScopedCwd& operator=(const ScopedCwd&) = delete;

 private:
  std::string previous_;
};

// Sets the process's file-creation mask (POSIX umask) for the life of the object, so that
// new files come out with those permission bits cleared (0222: read-only). `applies` is
// false on Windows, where no such mask reaches the system's file creation.
class ScopedCreationMask {
 public:
  explicit ScopedCreationMask(unsigned mask);
  ~ScopedCreationMask();
  ScopedCreationMask(const ScopedCreationMask&) = delete;
  ScopedCreationMask& operator=(const ScopedCreationMask&) = delete;
  bool applies() const { return applies_; }

 private:
  bool applies_ = false;
  unsigned previous_ = 0;
};

// ---- what differs by system ------------------------------------------------------------

// True on Windows builds (run under Wine in CI).
bool IsWindows();
// True when a Windows build runs under Wine (whose ntdll names its version), where a few
// answers are Wine's own rather than Windows's.
bool RunsUnderWine();
// The system's path separator for building fixture paths.
char Separator();
// True when the tests run with privileges that ignore permission bits (root on POSIX), so
// that a read-only directory does not stop writes.
bool PermissionsIgnored();
// True when a directory made read-only (SetReadOnly) refuses new files. POSIX: yes, unless
// permissions are ignored (root). Windows: never; the read-only attribute of a directory
// does not stop anyone creating files in it.
bool ReadOnlyDirectoryRefusesFiles();
// A directory that always exists and is a root of the file system: "C:\\" or "/".
std::string ExistingRoot();
// True where the per-user application-data folder falls back on the XDG base directories
// ("XDG_DATA_HOME", then "$HOME/.local/share") when "LOCALAPPDATA" and "APPDATA" are
// unset: POSIX systems. False on Windows, which has no such fallback.
bool HasXdgDataFallback();
// The number of the running process, from the system directly.
long ProcessNumber();
// Makes at `path` an entry that the system lists with no attribute bit of its own, so that
// a directory search reports it as normal (128): a dangling symbolic link on POSIX, a file
// with its attributes cleared on Windows. False where no such entry can be made: Wine keeps
// the archive bit of every file.
bool MakeBareEntry(const std::string& path);
// True where names are found whatever their case ("A.TXT" opens "a.txt"): Windows. Linux's
// file systems tell case apart.
bool NamesIgnoreCase();
// True where "C:\\" names the root of drive C: Windows. On POSIX a drive designator is an
// ordinary name, so "C:\\" is a directory "C:" under the current one.
bool DriveLettersAreRoots();
// Which directory is current, as a text that stays the same while the process stays there,
// even after the directory is removed (device and inode on POSIX); nullopt where the system
// gives no such identity (Windows).
std::optional<std::string> CurrentDirectoryIdentity();
// Removes the current directory while the process stays in it: true where the system
// allows that (POSIX); Windows refuses to remove a directory that is current.
bool RemoveCurrentDirectory();
// True where a test can make its process run as a user whom no account names, so that the
// logon name comes from "LOGNAME" or "USER": POSIX, run as root. False elsewhere.
bool CanRunWithoutAccount();
// Makes the process run as such a user for the rest of its life: call it in a child process
// only (InFreshProcess), never in the test program itself.
void RunWithoutAccount();
// The CFileException cause of a path whose folder is missing: badPath on Windows
// (ERROR_PATH_NOT_FOUND), fileNotFound on POSIX (ENOENT says no more than that).
int MissingFolderCause();

}  // namespace lindqar::test

#endif  // LINDQAR_TESTS_SUPPORT_FIXTURES_H
