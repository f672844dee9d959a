// SPDX-License-Identifier: MIT
// Shared fixtures. The only test file that asks which system it runs on.
#include "tests/support/fixtures.h"

#include <lindqar/platform.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#include <stdlib.h>
#include <windows.h>
#else
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace lindqar::test {
namespace {

// Nullopt keeps "unset" apart from "set but empty", so ScopedEnv can restore either. The value is
// copied because a later change to the environment may invalidate the pointer from getenv.
std::optional<std::string> GetEnv(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void SetEnv(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
  // _putenv_s with an empty value removes the variable on Windows; there is no other way
  // to set an empty one through the C run-time.
  _putenv_s(name.c_str(), value ? value->c_str() : "");
#else
  if (value) {
    ::setenv(name.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name.c_str());
  }
#endif
}

}  // namespace

// Process number, clock stamp and a shared counter together keep names apart between processes and
// between objects of one process. If every attempt fails, path_ stays empty and the destructor
// removes nothing.
TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::ostringstream name;
    name << "lindqar-test-" << ProcessNumber() << "-" << stamp << "-" << counter++;
    const fs::path candidate = fs::temp_directory_path() / name.str();
    std::error_code ec;
    // The result is false both for an error and for a name already taken, so a directory that
    // existed before is never adopted; the next attempt has a new counter value.
    if (fs::create_directory(candidate, ec)) {
      path_ = candidate.string();
      return;
    }
  }
  ADD_FAILURE() << "cannot create a temporary directory";
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  std::error_code ec;
  // Read-only entries would stop the removal on some systems: make everything writable.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // This runs before the increment that descends into the entry, so a directory is opened up
    // before it is listed. A failure here does not end the walk, since increment sets ec anew
    // before the loop tests it.
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(path_, ec);
}

std::string TempDir::operator/(const std::string& relative) const { return path_ + Separator() + relative; }

std::string MixedBytes(std::size_t size, std::uint32_t seed) {
  std::string bytes(size, '\0');
  std::uint32_t x = seed;
  for (char& c : bytes) {
    x = x * 1664525u + 1013904223u;  // the common 32-bit linear congruential step
    // The top byte is taken because the low bits of such a generator repeat quickly: the lowest
    // byte has a period of at most 256.
    c = static_cast<char>(x >> 24);
  }
  return bytes;
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // ASSERT_TRUE leaves only this function; the calling test goes on unless it checks for the
  // failure itself.
  ASSERT_TRUE(out.good()) << "cannot write " << path;
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  ASSERT_TRUE(out.good()) << "cannot write " << path;
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in.good()) return std::nullopt;
  std::ostringstream content;
  // For an empty file this sets the failbit of `content`, not of `in`, and the result is an empty
  // string, not nullopt.
  content << in.rdbuf();
  return content.str();
}

bool PathExists(const std::string& path) {
  std::error_code ec;
  // The link itself is examined, not its target, so the dangling link of MakeBareEntry counts as
  // existing.
  return fs::exists(fs::symlink_status(path, ec));
}

void MakeDir(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  ASSERT_FALSE(ec) << "cannot create " << path << ": " << ec.message();
}

void SetReadOnly(const std::string& path, bool readOnly) {
  std::error_code ec;
  // All three write bits change together, so on POSIX a 0644 file becomes 0444 and comes back as
  // 0666, not 0644.
  const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  fs::permissions(path, write, readOnly ? fs::perm_options::remove : fs::perm_options::add, ec);
  ASSERT_FALSE(ec) << "cannot change permissions of " << path << ": " << ec.message();
}

// name_ is declared before previous_ and so is initialized first; GetEnv must read the member
// because the parameter has been moved from.
ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value)
    : name_(std::move(name)), previous_(GetEnv(name_)) {
  SetEnv(name_, value);
}

ScopedEnv::~ScopedEnv() { SetEnv(name_, previous_); }

ScopedCwd::ScopedCwd(const std::string& path) : previous_(fs::current_path().string()) { fs::current_path(path); }

ScopedCwd::~ScopedCwd() {
  // The error_code form keeps the destructor from throwing when the previous directory is gone.
  std::error_code ec;
  fs::current_path(previous_, ec);
}

ScopedCreationMask::ScopedCreationMask(unsigned mask) {
#ifndef _WIN32
  // umask returns the old mask as it sets the new one. The mask belongs to the whole process, so
  // other threads creating files are affected too.
  previous_ = static_cast<unsigned>(::umask(static_cast<mode_t>(mask)));
  applies_ = true;
#else
  (void)mask;
#endif
}

ScopedCreationMask::~ScopedCreationMask() {
#ifndef _WIN32
  ::umask(static_cast<mode_t>(previous_));
#endif
}

bool IsWindows() {
#ifdef _WIN32
  return true;
#else
  return false;
#endif
}

bool RunsUnderWine() {
#ifdef _WIN32
  // GetModuleHandleA only looks up a module already loaded and takes no reference, so nothing has
  // to be freed.
  const HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
  return false;
#endif
}

char Separator() { return IsWindows() ? '\\' : '/'; }

bool PermissionsIgnored() {
#ifdef _WIN32
  return false;
#else
  return ::geteuid() == 0;
#endif
}

bool ReadOnlyDirectoryRefusesFiles() { return !IsWindows() && !PermissionsIgnored(); }

std::string ExistingRoot() { return IsWindows() ? "C:\\" : "/"; }

bool NamesIgnoreCase() { return IsWindows(); }

bool DriveLettersAreRoots() { return IsWindows(); }

std::optional<std::string> CurrentDirectoryIdentity() {
#ifdef _WIN32
  return std::nullopt;
#else
  struct stat st;
  if (::stat(".", &st) != 0) return std::nullopt;
  // An inode number is unique only within one file system, hence the device before it.
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
#endif
}

bool RemoveCurrentDirectory() {
#ifdef _WIN32
  return false;
#else
  const std::string current = fs::current_path().string();
  // rmdir refuses ".", so the full path is needed, and the directory must be empty.
  return ::rmdir(current.c_str()) == 0;
#endif
}

int MissingFolderCause() { return IsWindows() ? CFileException::badPath : CFileException::fileNotFound; }

bool HasXdgDataFallback() { return !IsWindows(); }

long ProcessNumber() {
#ifdef _WIN32
  return static_cast<long>(_getpid());
#else
  return static_cast<long>(::getpid());
#endif
}

bool MakeBareEntry(const std::string& path) {
#ifdef _WIN32
  // A file whose attributes are cleared (normal); Wine keeps the archive bit regardless.
  WriteFile(path, "");
  // The attributes are read back because a successful call does not prove that every other bit was
  // cleared.
  return ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL) &&
         ::GetFileAttributesA(path.c_str()) == FILE_ATTRIBUTE_NORMAL;
#else
  std::error_code ec;
  fs::create_symlink(path + ".missing-target", path, ec);
  return !ec;
#endif
}

bool CanRunWithoutAccount() { return !IsWindows() && PermissionsIgnored(); }

void RunWithoutAccount() {
#ifdef _WIN32
  ADD_FAILURE() << "no user without an account on Windows";
#else
  // The first user number from 60000 on that no account holds.
  uid_t user = 60000;
  while (::getpwuid(user) != nullptr) ++user;
  // The group goes first: once setuid has given up root, setgid to a new group would be refused.
  // Run as root, both calls replace the saved ids too, so there is no way back.
  if (::setgid(user) != 0 || ::setuid(user) != 0) ADD_FAILURE() << "cannot become user " << user;
#endif
}

}  // namespace lindqar::test
