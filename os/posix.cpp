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
//   - the error mode is accepted and ignored (there are no system dialogs).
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

std::string NativePath(const std::string& path) {
  std::string out(path);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

std::uint32_t AttributesOf(const struct stat& st, const std::string& baseName) {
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
std::string BaseName(const std::string& native) {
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
bool MatchesWildcard(const std::string& pattern, const std::string& name) {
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

bool StatPath(const std::string& native, struct stat& st) {
  return !native.empty() && ::stat(native.c_str(), &st) == 0;
}

}  // namespace

std::optional<std::uint32_t> fileAttributes(const std::string& path) {
  const std::string native = NativePath(path);
  struct stat st;
  if (!StatPath(native, st)) return std::nullopt;
  return AttributesOf(st, BaseName(native));
}

std::optional<FileStatus> fileStatus(const std::string& path) {
  const std::string native = NativePath(path);
  struct stat st;
  if (!StatPath(native, st)) return std::nullopt;
  FileStatus status;
  status.attributes = AttributesOf(st, BaseName(native));
  status.size = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
  return status;
}

std::vector<DirEntry> findFiles(const std::string& pattern) {
  std::vector<DirEntry> entries;
  const std::string native = NativePath(pattern);
  const std::size_t slash = native.rfind('/');
  std::string directory = slash == std::string::npos ? std::string(".") : native.substr(0, slash + 1);
  std::string wildcard = slash == std::string::npos ? native : native.substr(slash + 1);
  if (wildcard.empty()) return entries;
  // "*.*" matches every name on Windows, names without a dot included.
  if (wildcard == "*.*") wildcard = "*";

  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return entries;
  const std::string prefix = slash == std::string::npos ? std::string() : directory;
  while (const struct dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!MatchesWildcard(wildcard, name)) continue;
    struct stat st;
    const std::string full = prefix + name;
    if (::stat(full.c_str(), &st) != 0 && ::lstat(full.c_str(), &st) != 0) continue;
    entries.push_back(DirEntry{name, AttributesOf(st, name)});
  }
  ::closedir(dir);
  return entries;
}

int makeDirectory(const std::string& path) {
  const std::string native = NativePath(path);
  if (::mkdir(native.c_str(), 0777) == 0) return 0;
  return errno == EEXIST ? kErrorExists : (errno != 0 ? errno : EINVAL);
}

bool removeFile(const std::string& path, long& error) {
  const std::string native = NativePath(path);
  struct stat st;
  if (::lstat(native.c_str(), &st) != 0) {
    error = errno;
    return false;
  }
  // Windows refuses to delete a read-only file and a directory; so do we.
  if (S_ISDIR(st.st_mode) || (!S_ISLNK(st.st_mode) && (st.st_mode & S_IWUSR) == 0)) {
    error = EACCES;
    return false;
  }
  if (::unlink(native.c_str()) != 0) {
    error = errno;
    return false;
  }
  return true;
}

int setErrorMode(int mode) {
  // Only remembered, so that the previous mode can be returned; atomic because callers
  // on several threads may probe at once.
  static std::atomic<int> current{0};
  return current.exchange(mode);
}

std::string nativePath(const std::string& path) { return NativePath(path); }

std::optional<std::string> currentDirectory() {
  std::string buffer(256, '\0');
  for (;;) {
    if (::getcwd(&buffer[0], buffer.size()) != nullptr) {
      buffer.resize(std::strlen(buffer.c_str()));
      return buffer;
    }
    if (errno != ERANGE) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
}

bool setCurrentDirectory(const std::string& path) {
  const std::string native = NativePath(path);
  return !native.empty() && ::chdir(native.c_str()) == 0;
}

FileHandle openFile(const std::string& path, Access access, Creation creation, long& error) {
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
  const std::string native = NativePath(path);
  if (native.empty()) {
    error = ENOENT;
    return kInvalidFile;
  }
  int fd;
  do {
    fd = ::open(native.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    error = errno;
    return kInvalidFile;
  }
  // Windows cannot open a directory as a file; neither can we.
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    error = EISDIR;
    return kInvalidFile;
  }
  return static_cast<FileHandle>(fd);
}

bool readFile(FileHandle file, void* buffer, std::size_t size, std::size_t& got, long& error) {
  got = 0;
  for (;;) {
    const ssize_t n = ::read(static_cast<int>(file), buffer, size);
    if (n >= 0) {
      got = static_cast<std::size_t>(n);
      return true;
    }
    if (errno != EINTR) {
      error = errno;
      return false;
    }
  }
}

bool writeFile(FileHandle file, const void* buffer, std::size_t size, long& error) {
  const char* data = static_cast<const char*>(buffer);
  while (size > 0) {
    const ssize_t n = ::write(static_cast<int>(file), data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    if (n == 0) {
      error = ENOSPC;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::optional<std::uint64_t> fileSize(FileHandle file, long& error) {
  struct stat st;
  if (::fstat(static_cast<int>(file), &st) != 0) {
    error = errno;
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(st.st_size);
}

bool closeFile(FileHandle file, long& error) {
  if (::close(static_cast<int>(file)) != 0 && errno != EINTR) {
    error = errno;
    return false;
  }
  return true;
}

int fileExceptionCause(long error) {
  // The causes of the platform's file exception (CFileException).
  switch (error) {
    case ENOENT: return 2;                                 // fileNotFound
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return 3;  // badPath
    case EMFILE: case ENFILE: return 4;                   // tooManyOpenFiles
    case EACCES: case EPERM: case EROFS: case EISDIR: case EEXIST: return 5;  // accessDenied
    case EBADF: return 6;                                  // invalidFile
    case EBUSY: return 11;                                 // sharingViolation
    case ENOLCK: return 12;                                // lockViolation
    case ESPIPE: return 9;                                 // badSeek
    case EIO: return 10;                                   // hardIO
    case ENOSPC: case EFBIG: case EDQUOT: return 13;       // diskFull
    default: return 1;                                     // genericException
  }
}

std::optional<std::string> userName() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
  struct passwd pwd;
  struct passwd* result = nullptr;
  if (::getpwuid_r(::geteuid(), &pwd, &buffer[0], buffer.size(), &result) == 0 && result != nullptr &&
      result->pw_name != nullptr && result->pw_name[0] != '\0') {
    return std::string(result->pw_name);
  }
  for (const char* name : {"LOGNAME", "USER"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return std::string(value);
  }
  return std::nullopt;
}

std::optional<std::string> computerName() {
  char buffer[256] = {};
  if (::gethostname(buffer, sizeof buffer - 1) != 0) return std::nullopt;
  return computerNameOfHost(buffer);
}

std::optional<std::string> environmentVariable(const char* name) {
  if (name == nullptr || *name == '\0') return std::nullopt;
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> userDataFallback() {
  // "XDG_DATA_HOME" first; an empty or relative value is invalid by the XDG rules and ignored.
  std::optional<std::string> data = environmentVariable("XDG_DATA_HOME");
  if (data && !data->empty() && (*data)[0] == '/') return data;
  // Then the XDG default under "HOME"; no home, no folder.
  std::optional<std::string> home = environmentVariable("HOME");
  if (!home || home->empty()) return std::nullopt;
  return *home + "/.local/share";
}

long processId() { return static_cast<long>(::getpid()); }

std::string executableName() {
  char buffer[PATH_MAX + 1] = {};
  const ssize_t n = ::readlink("/proc/self/exe", buffer, PATH_MAX);
  if (n <= 0) return std::string();
  std::string name = BaseName(std::string(buffer, static_cast<std::size_t>(n)));
  return name;
}

std::int32_t currentTime32() {
  // As the Windows run-time's 32-bit clock: a time past the 32-bit range (after
  // 2038-01-19 03:14:07 UTC) is -1, never a wrapped-around value.
  const std::int64_t now = static_cast<std::int64_t>(::time(nullptr));
  if (now < 0 || now > 0x7FFFFFFF) return -1;
  return static_cast<std::int32_t>(now);
}

std::optional<CalendarTime> localTime32(std::int32_t time) {
  if (time < 0) return std::nullopt;
  const std::time_t t = static_cast<std::time_t>(time);
  // localtime_r need not look at TZ again; tzset makes a changed TZ count, as on Windows.
  ::tzset();
  struct tm fields;
  if (::localtime_r(&t, &fields) == nullptr) return std::nullopt;
  return calendarTimeOf(fields);
}

}  // namespace lindqar::os
