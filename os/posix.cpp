// POSIX backend of the OS layer.
//
// This file, and os/win32.cpp for Windows, are the only places that include system headers.
// It gives the Windows meanings the library relies on with POSIX services:
//   - every backslash of a path becomes a slash before the path reaches the system;
//   - attribute bits are derived: directory from the type, read-only when the owner's write
//     bit is clear, hidden for a name that begins with "." (not "." and ".."), device for
//     character and block devices, system for sockets and FIFOs, archive for regular
//     files, normal (128) when no other bit is set;
//   - a directory search matches "*" and "?" in the last component only, "*.*" matches
//     every name, and "." and ".." are listed, as Windows lists them;
//   - a read-only file is not removed, as on Windows;
//   - the computer name is the host name up to its first dot, and fails past 15 characters;
//   - the error mode is accepted and ignored (there are no system dialogs);
//   - a failure is reported as Error{errno} (os/result.h).
#include "os/os.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace lindqar::os {
namespace {

std::uint32_t attributesOf(const struct stat& st, const std::string& baseName) {
  std::uint32_t attributes = 0;
  if (S_ISDIR(st.st_mode)) attributes |= kAttrDirectory;
  if ((st.st_mode & S_IWUSR) == 0) attributes |= kAttrReadOnly;
  if (baseName.size() > 1 && baseName[0] == '.' && baseName != "..") attributes |= kAttrHidden;
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) attributes |= kAttrDevice;
  if (S_ISSOCK(st.st_mode) || S_ISFIFO(st.st_mode)) attributes |= kAttrSystem;
  if (S_ISREG(st.st_mode)) attributes |= kAttrArchive;
  return attributes == 0 ? kAttrNormal : attributes;
}

// The last component of a native path, trailing slashes ignored.
std::string baseName(const std::string& native) {
  std::size_t end = native.find_last_not_of('/');
  if (end == std::string::npos) return std::string();
  std::size_t start = native.rfind('/', end);
  start = start == std::string::npos ? 0 : start + 1;
  return native.substr(start, end - start + 1);
}

// True when `name` matches `pattern`, in which "*" stands for any run of characters and "?"
// for one character; every other character, "[" included, stands for itself (fnmatch would
// read brackets as character classes, which Windows does not). Case-sensitive, as the file
// system is. One backtrack point, the last "*" seen, keeps the time at O(pattern * name).
bool matchesWildcard(const std::string& pattern, const std::string& name) {
  std::size_t p = 0, n = 0;
  std::size_t starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// errno of the call that just failed.
Error lastError() { return Error{errno}; }

// The status of the entry at a native path; an empty path is no entry.
Result<struct stat> statOf(const std::string& native) {
  if (native.empty()) return Error{ENOENT};
  struct stat st;
  if (::stat(native.c_str(), &st) != 0) return lastError();
  return st;
}

}  // namespace

std::string nativePath(const std::string& path) {
  std::string out(path);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

Result<std::uint32_t> fileAttributes(const std::string& path) {
  const std::string native = nativePath(path);
  const Result<struct stat> st = statOf(native);
  if (!st) return Error{st.error()};
  return attributesOf(*st, baseName(native));
}

Result<FileStatus> fileStatus(const std::string& path) {
  const std::string native = nativePath(path);
  const Result<struct stat> st = statOf(native);
  if (!st) return Error{st.error()};
  FileStatus status;
  status.attributes = attributesOf(*st, baseName(native));
  status.size = S_ISREG(st->st_mode) ? static_cast<std::uint64_t>(st->st_size) : 0;
  return status;
}

Result<std::vector<DirEntry>> findFiles(const std::string& pattern) {
  std::vector<DirEntry> entries;
  const std::string native = nativePath(pattern);
  const std::size_t slash = native.rfind('/');
  std::string directory = slash == std::string::npos ? std::string(".") : native.substr(0, slash + 1);
  std::string wildcard = slash == std::string::npos ? native : native.substr(slash + 1);
  if (wildcard.empty()) return entries;
  // "*.*" matches every name on Windows, names without a dot included.
  if (wildcard == "*.*") wildcard = "*";

  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return lastError();
  const std::string prefix = slash == std::string::npos ? std::string() : directory;
  for (;;) {
    errno = 0;
    const struct dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    const std::string name = entry->d_name;
    if (!matchesWildcard(wildcard, name)) continue;
    struct stat st;
    const std::string full = prefix + name;
    // An entry that vanished between the listing and the query is not listed.
    if (::stat(full.c_str(), &st) != 0 && ::lstat(full.c_str(), &st) != 0) continue;
    entries.push_back(DirEntry{name, attributesOf(st, name)});
  }
  const int readError = errno;
  ::closedir(dir);
  if (readError != 0) return Error{readError};
  return entries;
}

Result<MadeDirectory> makeDirectory(const std::string& path) {
  const std::string native = nativePath(path);
  if (::mkdir(native.c_str(), 0777) == 0) return MadeDirectory::Created;
  if (errno == EEXIST) return MadeDirectory::AlreadyThere;
  return lastError();
}

Status removeFile(const std::string& path) {
  const std::string native = nativePath(path);
  struct stat st;
  if (::lstat(native.c_str(), &st) != 0) return lastError();
  // Windows refuses to delete a read-only file and a directory; so do we.
  if (S_ISDIR(st.st_mode) || (!S_ISLNK(st.st_mode) && (st.st_mode & S_IWUSR) == 0)) return Error{EACCES};
  if (::unlink(native.c_str()) != 0) return lastError();
  return Status();
}

int setErrorMode(int mode) {
  // Only remembered, so that the previous mode can be returned; atomic because callers
  // on several threads may probe at once.
  static std::atomic<int> current{0};
  return current.exchange(mode);
}

Result<std::string> currentDirectory() {
  std::string buffer(256, '\0');
  for (;;) {
    if (::getcwd(&buffer[0], buffer.size()) != nullptr) {
      buffer.resize(std::strlen(buffer.c_str()));
      return buffer;
    }
    if (errno != ERANGE) return lastError();
    buffer.resize(buffer.size() * 2);
  }
}

Status setCurrentDirectory(const std::string& path) {
  const std::string native = nativePath(path);
  if (native.empty()) return Error{ENOENT};
  if (::chdir(native.c_str()) != 0) return lastError();
  return Status();
}

Result<FileHandle> openFile(const std::string& path, Access access, Creation creation) {
  int flags = O_CLOEXEC;
  switch (access) {
    case Access::Read: flags |= O_RDONLY; break;
    case Access::Write: flags |= O_WRONLY; break;
    case Access::ReadWrite: flags |= O_RDWR; break;
  }
  switch (creation) {
    case Creation::OpenExisting: break;
    case Creation::CreateAlways: flags |= O_CREAT | O_TRUNC; break;
    case Creation::OpenAlways: flags |= O_CREAT; break;
    case Creation::CreateNew: flags |= O_CREAT | O_EXCL; break;
  }
  const std::string native = nativePath(path);
  if (native.empty()) return Error{ENOENT};
  int fd;
  do {
    fd = ::open(native.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return lastError();
  // Windows cannot open a directory as a file; neither can we.
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return Error{EISDIR};
  }
  return static_cast<FileHandle>(fd);
}

Result<std::size_t> readFile(FileHandle file, void* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(static_cast<int>(file), buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return lastError();
  }
}

Status writeFile(FileHandle file, const void* buffer, std::size_t size) {
  const char* data = static_cast<const char*>(buffer);
  while (size > 0) {
    const ssize_t n = ::write(static_cast<int>(file), data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return lastError();
    }
    // Nothing written and no error: the medium takes no more.
    if (n == 0) return Error{ENOSPC};
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return Status();
}

Result<std::uint64_t> fileSize(FileHandle file) {
  struct stat st;
  if (::fstat(static_cast<int>(file), &st) != 0) return lastError();
  return static_cast<std::uint64_t>(st.st_size);
}

Status closeFile(FileHandle file) {
  // After EINTR the descriptor is closed on Linux: retrying could close another file.
  if (::close(static_cast<int>(file)) != 0 && errno != EINTR) return lastError();
  return Status();
}

FileCause fileCauseOf(long code) {
  switch (code) {
    case ENOENT: return FileCause::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return FileCause::BadPath;
    case EMFILE:
    case ENFILE: return FileCause::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST: return FileCause::AccessDenied;
    case EBADF: return FileCause::InvalidFile;
    case EBUSY: return FileCause::SharingViolation;
    case ENOLCK: return FileCause::LockViolation;
    case ESPIPE: return FileCause::BadSeek;
    case EIO: return FileCause::HardIO;
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return FileCause::DiskFull;
    default: return FileCause::Generic;
  }
}

Result<std::string> userName() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
  struct passwd pwd;
  struct passwd* result = nullptr;
  const int lookup = ::getpwuid_r(::geteuid(), &pwd, &buffer[0], buffer.size(), &result);
  if (lookup == 0 && result != nullptr && result->pw_name != nullptr && result->pw_name[0] != '\0') {
    return std::string(result->pw_name);
  }
  for (const char* name : {"LOGNAME", "USER"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return std::string(value);
  }
  // No account entry and no name in the environment.
  return Error{lookup != 0 ? lookup : ENOENT};
}

Result<std::string> computerName() {
  char buffer[256] = {};
  if (::gethostname(buffer, sizeof buffer - 1) != 0) return lastError();
  std::string name = computerNameOfHost(buffer);
  if (name.empty()) return Error{ENAMETOOLONG};  // nothing before the first dot, or too long
  return name;
}

Result<std::string> environmentVariable(const char* name) {
  if (name == nullptr || *name == '\0') return Error{EINVAL};
  const char* value = std::getenv(name);
  if (value == nullptr) return Error{ENOENT};
  return std::string(value);
}

Result<std::string> userDataFallback() {
  // "XDG_DATA_HOME" first; an empty or relative value is invalid by the XDG rules and ignored.
  const Result<std::string> data = environmentVariable("XDG_DATA_HOME");
  if (data && !data->empty() && (*data)[0] == '/') return *data;
  // Then the XDG default under "HOME"; no home, no folder.
  const std::string home = environmentVariable("HOME").valueOr(std::string());
  if (home.empty()) return Error{ENOENT};
  return home + "/.local/share";
}

long processId() { return static_cast<long>(::getpid()); }

Result<std::string> executableName() {
  char buffer[PATH_MAX + 1] = {};
  const ssize_t n = ::readlink("/proc/self/exe", buffer, PATH_MAX);
  if (n < 0) return lastError();
  if (n == 0) return Error{ENOENT};
  return baseName(std::string(buffer, static_cast<std::size_t>(n)));
}

std::int32_t currentTime32() {
  // As the Windows run-time's 32-bit clock: a time past the 32-bit range (after
  // 2038-01-19 03:14:07 UTC) is -1, never a wrapped-around value.
  const std::int64_t now = static_cast<std::int64_t>(::time(nullptr));
  if (now < 0 || now > 0x7FFFFFFF) return -1;
  return static_cast<std::int32_t>(now);
}

Result<CalendarTime> localTime32(std::int32_t time) {
  if (time < 0) return Error{EINVAL};
  const std::time_t t = static_cast<std::time_t>(time);
  // localtime_r need not look at TZ again; tzset makes a changed TZ count, as on Windows.
  ::tzset();
  struct tm fields;
  if (::localtime_r(&t, &fields) == nullptr) return lastError();
  return calendarTimeOf(fields);
}

}  // namespace lindqar::os
