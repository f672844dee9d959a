// SPDX-License-Identifier: MIT
// The lindqar tool's contact with a POSIX system: the only tool file that includes a
// system header.
#include "system.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lindqar::tool {

bool StderrIsTerminal() { return ::isatty(::fileno(stderr)) == 1; }

int TerminalColumns() {
  winsize size = {};
  // The call fails when standard error is a file or a pipe, and some terminals report 0 columns;
  // both give 80.
  if (::ioctl(::fileno(stderr), TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return 80;
  return size.ws_col;
}

void UseBinaryInput() {}
void UseBinaryOutput() {}

std::optional<std::string> AbsolutePath(const std::string& libraryPath) {
  // The library hands paths to the system with every backslash read as a slash.
  if (!libraryPath.empty() && (libraryPath[0] == '\\' || libraryPath[0] == '/')) return libraryPath;
  std::vector<char> buffer(4096);
  // Any failure doubles the buffer, from 4 KiB up to 1 MiB. A path that is too long gets its room
  // this way; another cause, such as a removed directory, fails at every size and ends in nullopt.
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (buffer.size() >= (1u << 20)) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
  std::string absolute = buffer.data();
  std::replace(absolute.begin(), absolute.end(), '/', '\\');
  // Only the root already ends in a separator: "a" in / gives "\a", in /home it gives "\home\a".
  if (absolute.back() != '\\') absolute += '\\';
  return absolute + libraryPath;
}

// ---- files -------------------------------------------------------------------------------

FileHandle StandardInput() { return STDIN_FILENO; }
FileHandle StandardOutput() { return STDOUT_FILENO; }

namespace {

// Has to follow the open directly, as another call in between could change errno. On success error
// is left as it was.
std::optional<FileHandle> Opened(int fd, int& error) {
  if (fd < 0) {
    error = errno;
    return std::nullopt;
  }
  return fd;
}

}  // namespace

std::optional<FileHandle> OpenForReading(const std::string& name, int& error) {
  int fd = -1;
  // Opening a FIFO waits for a writer, and a signal can break that wait; the open is then tried
  // again. O_CLOEXEC keeps the descriptor out of programs started later.
  do fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  return Opened(fd, error);
}

std::optional<FileHandle> OpenForWriting(const std::string& name, int& error) {
  int fd = -1;
  // O_TRUNC empties an existing file at once, so a file that is also an input must be read to its
  // end before this call. The process's umask narrows 0666 for a new file.
  do fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  return Opened(fd, error);
}

std::optional<FileHandle> OpenTemporary(const std::string& directory, int& error) {
  std::string pattern = directory.empty() ? std::string("/tmp") : directory;
  if (pattern.back() != '/') pattern += '/';
  pattern += "lindqar-sort-XXXXXX";
  // mkostemp writes the name it chose over the six X's, so the string must be writable and end in
  // them; unlink then needs that same name.
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return std::nullopt;
  }
  // Nameless from here on: the system frees it when the handle closes, however the
  // process ends.
  ::unlink(pattern.c_str());
  return fd;
}

// One successful read is enough, so got may be less than size before the end; only 0 marks the
// end.
bool ReadFrom(FileHandle file, void* buffer, std::size_t size, std::size_t& got, int& error) {
  for (;;) {
    const ssize_t n = ::read(static_cast<int>(file), buffer, size);
    if (n >= 0) {
      got = static_cast<std::size_t>(n);
      return true;
    }
    if (errno != EINTR) {
      got = 0;
      error = errno;
      return false;
    }
  }
}

bool ReadAt(FileHandle file, std::uint64_t offset, void* buffer, std::size_t size, std::size_t& got, int& error) {
  got = 0;
  // A larger offset would turn negative in the cast to off_t.
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
    error = EOVERFLOW;
    return false;
  }
  for (;;) {
    // pread takes its offset with the call and leaves the shared position alone, so threads do not
    // disturb each other.
    const ssize_t n = ::pread(static_cast<int>(file), buffer, size, static_cast<off_t>(offset));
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

// A write may take fewer bytes than asked: if 4 of 10 are taken, the next call starts at byte 4
// with 6 left. After EINTR nothing was taken, so the same bytes are offered again. A size of 0
// succeeds without a call.
bool WriteTo(FileHandle file, const void* data, std::size_t size, int& error) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(static_cast<int>(file), bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool Rewind(FileHandle file, int& error) {
  // lseek returns the new position, so 0 is success; a pipe has no position and fails.
  if (::lseek(static_cast<int>(file), 0, SEEK_SET) == 0) return true;
  error = errno;
  return false;
}

std::optional<std::uint64_t> RegularFileSize(FileHandle file) {
  struct stat status = {};
  if (::fstat(static_cast<int>(file), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size);
}

std::optional<std::uint64_t> RegularFileSizeAt(const std::string& name) {
  struct stat status = {};
  // stat follows symbolic links, so a link to a regular file gives the size of its target.
  if (::stat(name.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size);
}

bool IsStreamAt(const std::string& name) {
  struct stat status = {};
  // A name that is not there gives false, as does one that cannot be looked up.
  return ::stat(name.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

bool Close(FileHandle file, int& error) {
  // Standard input and output stay open for the rest of the process, so callers can pass any
  // handle here.
  if (file == STDIN_FILENO || file == STDOUT_FILENO) return true;
  // The handle is gone whatever close answers; EINTR is no failure of the data.
  if (::close(static_cast<int>(file)) == 0 || errno == EINTR) return true;
  error = errno;
  return false;
}

std::string ErrorText(int error) { return std::strerror(error); }

// ---- the machine -------------------------------------------------------------------------

unsigned UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The affinity call can fail on a machine with more processors than cpu_set_t has room for; the
  // count of online processors then stands in.
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<unsigned>(online) : 1u;
}

std::uint64_t DefaultSortMemory() {
  const long page = ::sysconf(_SC_PAGESIZE);
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long free = ::sysconf(_SC_AVPHYS_PAGES);
  // Used as it is when the system does not tell its page size or count.
  std::uint64_t memory = std::uint64_t{1} << 30;
  if (page > 0 && pages > 0) {
    const auto total = static_cast<std::uint64_t>(page) * static_cast<std::uint64_t>(pages);
    const auto available = free > 0 ? static_cast<std::uint64_t>(page) * static_cast<std::uint64_t>(free) : 0;
    // Three quarters of the free memory, or of an eighth of the total when that is more: 16 GiB
    // with 1 GiB free gives 1.5 GiB, with 8 GiB free 6 GiB. The eighth keeps the share useful when
    // little memory is free.
    memory = std::max(total / 8, available) / 4 * 3;
  }
  // Half of a limit on the address space or the data: the rest is the program, its
  // threads' stacks and the buffers of reading and writing.
  for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    rlimit limit = {};
    if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
      // The tighter limit wins: 6 GiB under a 4 GiB address-space limit becomes 2 GiB.
      memory = std::min<std::uint64_t>(memory, limit.rlim_cur / 2);
    }
  }
  return memory;
}

std::string TemporaryDirectory() {
  const char* dir = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

}  // namespace lindqar::tool
