// SPDX-License-Identifier: MIT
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
//   - only regular files are opened: a FIFO, socket or device is refused (ENOTSUP), after
//     an open that cannot block on it;
//   - a new file for a destination is made, published and removed relative to a handle of
//     the destination's directory; on Linux it has no name until it is published
//     (O_TMPFILE, then linkat through /proc/self/fd); elsewhere it takes a name from the
//     random source (getrandom), created with O_CREAT | O_EXCL | O_NOFOLLOW;
//   - the current directory is kept as a descriptor, so that it is found again however
//     it was renamed or removed meanwhile;
//   - a path of PATH_MAX bytes or more fails the queries and directory creation at once
//     with ENAMETOOLONG, as the system fails it, without being copied first;
//   - a failure is reported as Error{errno} (os/result.h).
#include "os/os.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "os/fault_injection.h"

namespace lindqar::os {
namespace {

#ifdef LINDQAR_FAULT_INJECTION
// The errno of each fault that a test injects (os/fault_injection.h).
long faultCode(faults::Fault fault) {
  switch (fault) {
    case faults::Fault::DiskFull: return ENOSPC;
    case faults::Fault::IoError: return EIO;
    case faults::Fault::PermissionDenied: return EACCES;
    case faults::Fault::Interrupted: return EINTR;
  }
  return EIO;
}
#endif

// The errno of the fault armed for this call of `operation`, 0 when there is none: for a
// fault point inside a call, where a plain return would leave a handle open.
long injectedFailure([[maybe_unused]] faults::Operation operation) {
#ifdef LINDQAR_FAULT_INJECTION
  if (const std::optional<faults::Fault> fault = faults::strike(operation)) return faultCode(*fault);
#endif
  return 0;
}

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
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t starP = std::string::npos;
  std::size_t starN = 0;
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

// True for a path the system refuses for its length alone: PATH_MAX bytes or more before
// its first zero byte (ENAMETOOLONG). Answered before the path is copied for the backslash
// conversion, so that walking up the levels of a very long path (qevCreatePath) costs a
// bounded step for each level the system could not take anyway.
bool tooLongForTheSystem(const std::string& path) { return ::strnlen(path.c_str(), PATH_MAX) >= PATH_MAX; }

}  // namespace

std::string nativePath(const std::string& path) {
  std::string out(path);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

Result<std::uint32_t> fileAttributes(const std::string& path) {
  LINDQAR_OS_FAULT_POINT(Operation::FileAttributes);
  if (tooLongForTheSystem(path)) return Error{ENAMETOOLONG};
  const std::string native = nativePath(path);
  const Result<struct stat> st = statOf(native);
  if (!st) return Error{st.error()};
  return attributesOf(*st, baseName(native));
}

Result<FileStatus> fileStatus(const std::string& path) {
  LINDQAR_OS_FAULT_POINT(Operation::FileStatus);
  if (tooLongForTheSystem(path)) return Error{ENAMETOOLONG};
  const std::string native = nativePath(path);
  const Result<struct stat> st = statOf(native);
  if (!st) return Error{st.error()};
  FileStatus status;
  status.attributes = attributesOf(*st, baseName(native));
  status.size = S_ISREG(st->st_mode) ? static_cast<std::uint64_t>(st->st_size) : 0;
  return status;
}

Result<std::vector<DirEntry>> findFiles(const std::string& pattern) {
  LINDQAR_OS_FAULT_POINT(Operation::FindFiles);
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
  LINDQAR_OS_FAULT_POINT(Operation::MakeDirectory);
  if (tooLongForTheSystem(path)) return Error{ENAMETOOLONG};
  const std::string native = nativePath(path);
  if (::mkdir(native.c_str(), 0777) == 0) return MadeDirectory::Created;
  if (errno == EEXIST) return MadeDirectory::AlreadyThere;
  return lastError();
}

Status removeFile(const std::string& path) {
  LINDQAR_OS_FAULT_POINT(Operation::RemoveFile);
  const std::string native = nativePath(path);
  struct stat st;
  if (::lstat(native.c_str(), &st) != 0) return lastError();
  // Windows refuses to delete a read-only file and a directory; so do we.
  if (S_ISDIR(st.st_mode) || (!S_ISLNK(st.st_mode) && (st.st_mode & S_IWUSR) == 0)) return Error{EACCES};
  if (::unlink(native.c_str()) != 0) return lastError();
  return Status();
}

Status removeCreatedFile(const std::string& path) {
  LINDQAR_OS_FAULT_POINT(Operation::RemoveCreatedFile);
  const std::string native = nativePath(path);
  struct stat st;
  if (::lstat(native.c_str(), &st) != 0) return lastError();
  if (S_ISDIR(st.st_mode)) return Error{EISDIR};
  // Permission bits of the file itself do not matter to unlink, only the directory's.
  if (::unlink(native.c_str()) != 0) return lastError();
  return Status();
}

namespace {

// Names tried for a named new file. With names from the random source a taken one is a
// rarity; the bound only ends a loop that something other than taken names keeps going.
constexpr int kNameAttempts = 1000;

// A value nobody can predict, from the kernel's random source; where the kernel has none
// (getrandom fails with ENOSYS), the clock and a counter: names others can guess then,
// but a taken name still only moves a new file on to the next.
std::uint64_t randomValue() {
#ifdef LINDQAR_FAULT_INJECTION
  if (const std::optional<std::uint64_t> injected = faults::injectedRandomValue()) return *injected;
#endif
  std::uint64_t value = 0;
  for (;;) {
    const ssize_t got = ::getrandom(&value, sizeof value, 0);
    if (got == static_cast<ssize_t>(sizeof value)) return value;
    if (got < 0 && errno != EINTR) break;
  }
  static std::atomic<std::uint64_t> counter{0};
  const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return (now * 0x9E3779B97F4A7C15ull) ^ (counter.fetch_add(1) << 32) ^ static_cast<std::uint64_t>(::getpid());
}

// Closes a descriptor that the seam counts.
void closeCounted(FileHandle& handle) {
  if (handle < 0) return;
  ::close(static_cast<int>(handle));
  handle = -1;
  LINDQAR_OS_HANDLE_CLOSED();
}

// True when the entry `name` of `directory` exists and is neither a regular file nor a
// symbolic link: a FIFO, a socket, a device, a directory. Its link is not followed.
bool holdsNoFile(int directory, const std::string& name) {
  struct stat st;
  if (::fstatat(directory, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  return !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode);
}

// The errors with which a file system says it has no hard links (vfat, some network and
// FUSE file systems), so that link cannot publish there.
bool noHardLinks(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS; }

#ifdef O_TMPFILE
// The errors with which the kernel or the file system refuses an unnamed file: then a
// named one serves. EISDIR is a kernel older than O_TMPFILE.
bool refusesUnnamedFiles(int error) {
  return error == EOPNOTSUPP || error == ENOTSUP || error == EISDIR || error == EINVAL;
}

// The path through which an unnamed file is linked into a directory.
std::string procPathOf(FileHandle file) { return "/proc/self/fd/" + std::to_string(file); }

// Gives the unnamed file a name in its directory; errno on failure.
int linkUnnamed(const NewFile& file, const std::string& name) {
  if (::linkat(
          AT_FDCWD, procPathOf(file.file).c_str(), static_cast<int>(file.directory), name.c_str(), AT_SYMLINK_FOLLOW) ==
      0) {
    return 0;
  }
  return errno;
}

// An unnamed file for `made`, or none (made.file stays -1) where the file system refuses it
// or it could not be linked later (no /proc); errno of a failure of the directory.
int createUnnamed(NewFile& made) {
  int fd;
  do {
    fd = ::openat(static_cast<int>(made.directory), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return refusesUnnamedFiles(errno) ? 0 : errno;
  struct stat st;
  if (::stat(procPathOf(fd).c_str(), &st) != 0) {
    ::close(fd);
    return 0;
  }
  made.file = fd;
  LINDQAR_OS_HANDLE_OPENED();
  return 0;
}
#endif

// A named file for `made` under the first free name from the random source; errno of a
// failure of the directory. Any entry at a name (a file, a directory, a link, live or
// dangling, a FIFO) makes the exclusive create fail with EEXIST and the next name is tried.
int createNamed(NewFile& made) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string candidate = temporaryFileName(randomValue());
    const int fd = ::openat(static_cast<int>(made.directory),
                            candidate.c_str(),
                            O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC | O_NOCTTY,
                            0666);
    if (fd >= 0) {
      made.file = fd;
      made.temporaryName = candidate;
      LINDQAR_OS_HANDLE_OPENED();
      return 0;
    }
    if (errno != EEXIST && errno != EINTR) return errno;
  }
  return EEXIST;
}

// Publication of a named file without replace where neither renameat2's RENAME_NOREPLACE
// nor link works: the name is taken by an exclusive create (which fails when it exists),
// and the rename then replaces that empty file of our own. Only the moment between the two
// shows an empty file under the name.
Result<Publication> publishByCreate(NewFile& file) {
  const int directory = static_cast<int>(file.directory);
  const int fd = ::openat(
      directory, file.name.c_str(), O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return Publication::NameTaken;
    return lastError();
  }
  ::close(fd);
  if (::renameat(directory, file.temporaryName.c_str(), directory, file.name.c_str()) != 0) {
    const int error = errno;
    ::unlinkat(directory, file.name.c_str(), 0);
    return Error{error};
  }
  return Publication::Published;
}

// Gives the named file the destination's name.
Result<Publication> publishNamed(NewFile& file, bool replace) {
  const int directory = static_cast<int>(file.directory);
  const char* from = file.temporaryName.c_str();
  const char* to = file.name.c_str();
  if (replace) {
    if (::renameat(directory, from, directory, to) != 0) return lastError();
    return Publication::Published;
  }
#ifdef RENAME_NOREPLACE
  if (::renameat2(directory, from, directory, to, RENAME_NOREPLACE) == 0) return Publication::Published;
  if (errno == EEXIST) return Publication::NameTaken;
  // EINVAL: this file system does not know the flag; ENOSYS: nor does the kernel.
  if (errno != EINVAL && errno != ENOSYS) return lastError();
#endif
  if (::linkat(directory, from, directory, to, 0) == 0) {
    ::unlinkat(directory, from, 0);
    return Publication::Published;
  }
  if (errno == EEXIST) return Publication::NameTaken;
  if (!noHardLinks(errno)) return lastError();
  return publishByCreate(file);
}

// Gives the unnamed file the destination's name: without `replace` by a link that fails
// when the name exists; with it (link does not replace, rename does) by a link to a name of
// its own first, then the rename over the destination.
Result<Publication> publishUnnamed(NewFile& file, bool replace) {
#ifdef O_TMPFILE
  if (file.file < 0) return Error{EBADF};
  if (!replace) {
    LINDQAR_OS_BEFORE_PUBLISHING();
    const int error = linkUnnamed(file, file.name);
    if (error == EEXIST) return Publication::NameTaken;
    if (error != 0) return Error{error};
    return Publication::Published;
  }
  int error = EEXIST;
  for (int attempt = 0; attempt < kNameAttempts && error == EEXIST; ++attempt) {
    const std::string candidate = temporaryFileName(randomValue());
    error = linkUnnamed(file, candidate);
    if (error == 0) file.temporaryName = candidate;
  }
  if (error != 0) return Error{error};
  LINDQAR_OS_BEFORE_PUBLISHING();
  return publishNamed(file, true);
#else
  static_cast<void>(file);
  static_cast<void>(replace);
  return Error{EBADF};  // no unnamed files on this system
#endif
}

}  // namespace

Result<NewFile> createNewFile(const std::string& destination) {
  LINDQAR_OS_FAULT_POINT(Operation::OpenDirectory);
  const std::string native = nativePath(destination);
  const std::size_t slash = native.rfind('/');
  NewFile made;
  made.name = slash == std::string::npos ? native : native.substr(slash + 1);
  if (made.name.empty() || made.name == "." || made.name == "..") return Error{EISDIR};
  const std::string directory = slash == std::string::npos ? std::string(".")
                                : slash == 0               ? std::string("/")
                                                           : native.substr(0, slash);
  if (tooLongForTheSystem(directory)) return Error{ENAMETOOLONG};
    // A handle for search alone is enough for the calls relative to it, and needs no read
    // permission of the directory.
#ifdef O_PATH
  const int handleFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
  const int handleFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
  int fd;
  do {
    fd = ::open(directory.c_str(), handleFlags);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return lastError();
  made.directory = fd;
  LINDQAR_OS_HANDLE_OPENED();

  int failure = holdsNoFile(fd, made.name) ? ENOTSUP : 0;
  if (failure == 0) failure = static_cast<int>(injectedFailure(faults::Operation::CreateNewFile));
#ifdef O_TMPFILE
  bool unnamed = true;
#ifdef LINDQAR_FAULT_INJECTION
  unnamed = !faults::namedNewFilesForced();
#endif
  if (failure == 0 && unnamed) failure = createUnnamed(made);
#endif
  if (failure == 0 && made.file < 0) failure = createNamed(made);
  if (failure != 0) {
    closeCounted(made.directory);
    return Error{failure};
  }
  return made;
}

Status finishNewFile(NewFile& file) {
  LINDQAR_OS_FAULT_POINT(Operation::FinishNewFile);
  if (file.file < 0) return Error{EBADF};
  if (file.temporaryName.empty()) {
    // The unnamed file's handle is needed to link it: the close of a duplicate runs the
    // file system's work of a close (a network file system writes then) and reports it.
    const int duplicate = ::fcntl(static_cast<int>(file.file), F_DUPFD_CLOEXEC, 0);
    if (duplicate < 0) return lastError();
    if (::close(duplicate) != 0 && errno != EINTR) return lastError();
    return Status();
  }
  const int closed = ::close(static_cast<int>(file.file));
  const int error = closed != 0 && errno != EINTR ? errno : 0;
  file.file = -1;
  LINDQAR_OS_HANDLE_CLOSED();
  if (error != 0) return Error{error};
  return Status();
}

Result<Publication> publishNewFile(NewFile& file, bool replace) {
  LINDQAR_OS_FAULT_POINT(Operation::PublishNewFile);
  if (file.directory < 0 || file.published) return Error{EBADF};
  // Only a file or a link is replaced: a FIFO, socket or device under the name stays.
  if (replace && holdsNoFile(static_cast<int>(file.directory), file.name)) return Publication::NotAFile;
  Result<Publication> published = Error{EBADF};
  if (file.temporaryName.empty()) {
    published = publishUnnamed(file, replace);
  } else {
    LINDQAR_OS_BEFORE_PUBLISHING();
    published = publishNamed(file, replace);
  }
  if (published && *published == Publication::Published) {
    file.published = true;
    file.temporaryName.clear();
  }
  return published;
}

Status discardNewFile(NewFile& file) {
  long failure = 0;
  if (!file.temporaryName.empty() && !file.published && file.directory >= 0) {
    // The file is ours: unlink asks nothing of its own permission bits.
    failure = injectedFailure(faults::Operation::DiscardNewFile);
    if (failure == 0 && ::unlinkat(static_cast<int>(file.directory), file.temporaryName.c_str(), 0) != 0) {
      failure = errno;
    }
  }
  file.temporaryName.clear();
  closeCounted(file.file);
  closeCounted(file.directory);
  if (failure != 0) return Error{failure};
  return Status();
}

int setErrorMode(int mode) {
  // Only remembered, so that the previous mode can be returned; atomic because callers
  // on several threads may probe at once.
  static std::atomic<int> current{0};
  return current.exchange(mode);
}

Result<std::string> currentDirectory() {
  LINDQAR_OS_FAULT_POINT(Operation::CurrentDirectory);
  std::string buffer(256, '\0');
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
      buffer.resize(std::strlen(buffer.c_str()));
      return buffer;
    }
    if (errno != ERANGE) return lastError();
    buffer.resize(buffer.size() * 2);
  }
}

Status setCurrentDirectory(const std::string& path) {
  LINDQAR_OS_FAULT_POINT(Operation::SetCurrentDirectory);
  const std::string native = nativePath(path);
  if (native.empty()) return Error{ENOENT};
  if (::chdir(native.c_str()) != 0) return lastError();
  return Status();
}

Result<SavedDirectory> saveCurrentDirectory() {
  LINDQAR_OS_FAULT_POINT(Operation::SaveCurrentDirectory);
  int fd;
  do {
    fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
#ifdef O_PATH
  // A directory we may enter but not read: a handle for search alone serves fchdir too.
  if (fd < 0 && errno == EACCES) fd = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
#endif
  if (fd < 0) return lastError();
  LINDQAR_OS_HANDLE_OPENED();
  SavedDirectory saved;
  saved.handle = fd;
  return saved;
}

Status returnToDirectory(const SavedDirectory& saved) {
  LINDQAR_OS_FAULT_POINT(Operation::ReturnToDirectory);
  if (saved.handle < 0) return Error{EBADF};
  if (::fchdir(static_cast<int>(saved.handle)) != 0) return lastError();
  return Status();
}

Status releaseDirectory(SavedDirectory& saved) {
  if (saved.handle < 0) return Status();
  const int closed = ::close(static_cast<int>(saved.handle));
  const int error = closed != 0 && errno != EINTR ? errno : 0;
  saved.handle = -1;
  LINDQAR_OS_HANDLE_CLOSED();
  LINDQAR_OS_FAULT_POINT(Operation::ReleaseDirectory);  // the descriptor is gone either way
  if (error != 0) return Error{error};
  return Status();
}

Result<FileHandle> openFile(const std::string& path, Access access, Creation creation) {
  LINDQAR_OS_FAULT_POINT(Operation::OpenFile);
  // O_NONBLOCK: an open of a FIFO without a writer would wait for one. O_NOCTTY: a
  // terminal opened here never becomes the process's controlling terminal.
  int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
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
  // Windows cannot open a directory as a file; neither can we. Nor anything that is no
  // regular file: its reads may wait for ever (a FIFO) or never end (/dev/zero).
  struct stat st;
  int refusal = 0;
  if (::fstat(fd, &st) != 0) {
    refusal = errno;
  } else if (S_ISDIR(st.st_mode)) {
    refusal = EISDIR;
  } else if (!S_ISREG(st.st_mode)) {
    refusal = ENOTSUP;
  } else {
    // A regular file: reads and writes block again, as callers expect.
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) refusal = errno;
  }
  if (refusal != 0) {
    ::close(fd);
    return Error{refusal};
  }
  LINDQAR_OS_HANDLE_OPENED();
  return static_cast<FileHandle>(fd);
}

Result<std::size_t> readFile(FileHandle file, void* buffer, std::size_t size) {
  LINDQAR_OS_FAULT_POINT(Operation::ReadFile);
  for (;;) {
    const ssize_t n = ::read(static_cast<int>(file), buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return lastError();
  }
}

Status writeFile(FileHandle file, const void* buffer, std::size_t size) {
  LINDQAR_OS_FAULT_POINT(Operation::WriteFile);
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
  LINDQAR_OS_FAULT_POINT(Operation::FileSize);
  struct stat st;
  if (::fstat(static_cast<int>(file), &st) != 0) return lastError();
  return static_cast<std::uint64_t>(st.st_size);
}

Status closeFile(FileHandle file) {
  // After EINTR the descriptor is closed on Linux: retrying could close another file.
  const int closed = ::close(static_cast<int>(file));
  const int error = closed != 0 && errno != EINTR ? errno : 0;
  LINDQAR_OS_HANDLE_CLOSED();
  LINDQAR_OS_FAULT_POINT(Operation::CloseFile);  // the descriptor is gone either way
  if (error != 0) return Error{error};
  return Status();
}

Result<FileIdentity> fileIdentity(FileHandle file) {
  LINDQAR_OS_FAULT_POINT(Operation::FileIdentity);
  struct stat st;
  if (::fstat(static_cast<int>(file), &st) != 0) return lastError();
  return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

Result<FileIdentity> entryIdentity(const std::string& path) {
  LINDQAR_OS_FAULT_POINT(Operation::EntryIdentity);
  const Result<struct stat> st = statOf(nativePath(path));
  if (!st) return Error{st.error()};
  return FileIdentity{static_cast<std::uint64_t>(st->st_dev), static_cast<std::uint64_t>(st->st_ino)};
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
    case EEXIST:
    case ENOTSUP: return FileCause::AccessDenied;  // ENOTSUP: no regular file (openFile)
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
  const int lookup = ::getpwuid_r(::geteuid(), &pwd, buffer.data(), buffer.size(), &result);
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

std::size_t longestEnvironmentEntry() {
  std::size_t longest = 0;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    longest = std::max(longest, std::strlen(*entry));
  }
  return longest;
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
  const auto now = static_cast<std::int64_t>(::time(nullptr));
  if (now < 0 || now > 0x7FFFFFFF) return -1;
  return static_cast<std::int32_t>(now);
}

Result<CalendarTime> localTime32(std::int32_t time) {
  if (time < 0) return Error{EINVAL};
  const auto t = static_cast<std::time_t>(time);
  // localtime_r need not look at TZ again; tzset makes a changed TZ count, as on Windows.
  ::tzset();
  struct tm fields;
  if (::localtime_r(&t, &fields) == nullptr) return lastError();
  return calendarTimeOf(fields);
}

}  // namespace lindqar::os
