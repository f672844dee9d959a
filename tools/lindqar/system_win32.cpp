// SPDX-License-Identifier: MIT
// The lindqar tool's contact with Windows: the only tool file that includes a system
// header.
#include "system.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace lindqar::tool {

bool StderrIsTerminal() { return ::_isatty(::_fileno(stderr)) != 0; }

int TerminalColumns() {
  CONSOLE_SCREEN_BUFFER_INFO info = {};
  // Fails when standard error is not a console, for instance when it is redirected.
  if (!::GetConsoleScreenBufferInfo(::GetStdHandle(STD_ERROR_HANDLE), &info)) return 80;
  // Both edges belong to the window, hence the 1: columns 0 to 119 are 120. The visible window
  // counts, not the buffer behind it, which may be wider.
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  return columns > 0 ? columns : 80;
}

void UseBinaryInput() { ::_setmode(::_fileno(stdin), _O_BINARY); }
void UseBinaryOutput() { ::_setmode(::_fileno(stdout), _O_BINARY); }

std::optional<std::string> AbsolutePath(const std::string& libraryPath) {
  char buffer[MAX_PATH * 4];
  const DWORD length = ::GetFullPathNameA(libraryPath.c_str(), sizeof buffer, buffer, nullptr);
  // On success the length leaves out the closing NUL; when the buffer is too small it is the size
  // needed. A length of sizeof buffer or more therefore means that no path was stored.
  if (length == 0 || length >= sizeof buffer) return std::nullopt;
  return std::string(buffer, length);
}

// ---- files -------------------------------------------------------------------------------
// The C run-time's descriptors in binary mode; their failures come as errno values.

FileHandle StandardInput() {
  // The mode is set before the descriptor is handed out, so no byte is read through it in text
  // mode. Setting it again does no harm.
  UseBinaryInput();
  return 0;
}

FileHandle StandardOutput() {
  UseBinaryOutput();
  return 1;
}

namespace {

// errno must be read straight after the open that failed; error is not touched on success.
std::optional<FileHandle> Opened(int fd, int& error) {
  if (fd < 0) {
    error = errno;
    return std::nullopt;
  }
  return fd;
}

}  // namespace

std::optional<FileHandle> OpenForReading(const std::string& name, int& error) {
  // _O_BINARY keeps CR LF and Ctrl-Z as plain bytes, and _O_NOINHERIT keeps child processes from
  // holding the file open.
  return Opened(::_open(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT), error);
}

std::optional<FileHandle> OpenForWriting(const std::string& name, int& error) {
  // The last flags matter only for a new file: without _S_IWRITE it would be left read-only after
  // the close.
  return Opened(::_open(name.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE),
                error);
}

std::optional<FileHandle> OpenTemporary(const std::string& directory, int& error) {
  char name[MAX_PATH];
  // With 0 as its number the call picks a free name and also creates the file, which is why the
  // open below has no _O_CREAT. It sets no errno, so a failure is told as ENOENT.
  if (::GetTempFileNameA(directory.c_str(), "lqs", 0, name) == 0) {
    error = ENOENT;
    return std::nullopt;
  }
  // _O_TEMPORARY: deleted when its last handle closes, which a killed process's handles
  // also do.
  const int fd = ::_open(name, _O_RDWR | _O_BINARY | _O_TEMPORARY | _O_NOINHERIT);
  if (fd < 0) {
    // The file exists already, but without an open handle _O_TEMPORARY cannot remove it, so it is
    // deleted by name.
    error = errno;
    ::DeleteFileA(name);
    return std::nullopt;
  }
  return fd;
}

bool ReadFrom(FileHandle file, void* buffer, std::size_t size, std::size_t& got, int& error) {
  // _read returns its count as an int, so one call asks for 1 GiB at most. A larger request comes
  // back short, and the caller reads on until got is 0.
  const int n = ::_read(static_cast<int>(file), buffer, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
  if (n < 0) {
    got = 0;
    error = errno;
    return false;
  }
  got = static_cast<std::size_t>(n);
  return true;
}

bool ReadAt(FileHandle file, std::uint64_t offset, void* buffer, std::size_t size, std::size_t& got, int& error) {
  got = 0;
  // The system handle still belongs to the descriptor and must not be closed here.
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(static_cast<int>(file)));
  if (handle == INVALID_HANDLE_VALUE) {
    error = EBADF;
    return false;
  }
  // A read at an offset of its own; on a handle opened for synchronous reads the system
  // completes it before it returns, and moves the handle's position past it.
  OVERLAPPED at = {};
  // The offset goes over in two halves: 5 GiB, 0x140000000, is 0x40000000 in Offset and 1 in
  // OffsetHigh.
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD n = 0;
  if (!::ReadFile(handle, buffer, static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30)), &n, &at)) {
    // A read with an OVERLAPPED that starts at or past the end fails with this code; got is still
    // 0, which callers take as the end.
    if (::GetLastError() == ERROR_HANDLE_EOF) return true;
    // ErrorText understands errno values, not the codes of GetLastError, so other failures become
    // EIO.
    error = EIO;
    return false;
  }
  got = n;
  return true;
}

bool WriteTo(FileHandle file, const void* data, std::size_t size, int& error) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    // _write also counts in an int, so large data goes out in pieces of up to 1 GiB: 3 GiB takes
    // at least three calls.
    const int n = ::_write(static_cast<int>(file), bytes, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
    if (n < 0) {
      error = errno;
      return false;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool Rewind(FileHandle file, int& error) {
  // ReadAt moves the position on Windows, so a handle used with it needs this before ReadFrom can
  // start at the beginning again.
  if (::_lseeki64(static_cast<int>(file), 0, SEEK_SET) == 0) return true;
  error = errno;
  return false;
}

std::optional<std::uint64_t> RegularFileSize(FileHandle file) {
  struct _stat64 status = {};
  // st_mode holds permission bits beside the file type, so it is masked before the comparison. The
  // 64-bit form of the call gives sizes past 2 GiB in full.
  if (::_fstat64(static_cast<int>(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size);
}

std::optional<std::uint64_t> RegularFileSizeAt(const std::string& name) {
  struct _stat64 status = {};
  if (::_stat64(name.c_str(), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size);
}

bool IsStreamAt(const std::string& name) {
  struct _stat64 status = {};
  // A name that cannot be looked up is no stream: the result is false.
  return ::_stat64(name.c_str(), &status) == 0 && (status.st_mode & _S_IFMT) != _S_IFREG &&
         (status.st_mode & _S_IFMT) != _S_IFDIR;
}

bool Close(FileHandle file, int& error) {
  // 0 and 1 are the descriptors StandardInput and StandardOutput give out; they stay open.
  if (file == 0 || file == 1) return true;
  if (::_close(static_cast<int>(file)) == 0) return true;
  error = errno;
  return false;
}

std::string ErrorText(int error) { return std::strerror(error); }

// ---- the machine -------------------------------------------------------------------------

unsigned UsableProcessors() {
  DWORD_PTR process = 0, system = 0;
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0) {
    unsigned count = 0;
    // Each step clears the lowest set bit, so the loop runs once per processor: 1011, 1010, 1000,
    // 0 counts 3.
    for (; process != 0; process &= process - 1) ++count;
    return count;
  }
  SYSTEM_INFO info = {};
  ::GetSystemInfo(&info);
  return std::max<unsigned>(1, info.dwNumberOfProcessors);
}

std::uint64_t DefaultSortMemory() {
  MEMORYSTATUSEX status = {};
  // The call fails unless the size of the structure is filled in first.
  status.dwLength = sizeof status;
  if (!::GlobalMemoryStatusEx(&status)) return std::uint64_t{1} << 30;
  // With 16 GiB in all and 1 GiB free the eighth wins and gives 1.5 GiB; with 8 GiB free it is 6
  // GiB. Half of the free address space then caps the result.
  const std::uint64_t memory = std::max<std::uint64_t>(status.ullTotalPhys / 8, status.ullAvailPhys) / 4 * 3;
  // A 32-bit process has its own address space to stay within.
  return std::min<std::uint64_t>(memory, status.ullAvailVirtual / 2);
}

std::string TemporaryDirectory() {
  const char* dir = std::getenv("TMPDIR");
  if (dir != nullptr && *dir != '\0') return dir;
  char buffer[MAX_PATH + 1];
  const DWORD length = ::GetTempPathA(sizeof buffer, buffer);
  // GetTempPathA returns the size needed when the buffer is too small, so a length that does not
  // fit is a failure like 0; the current directory is used then.
  return length > 0 && length < sizeof buffer ? std::string(buffer, length) : std::string(".");
}

}  // namespace lindqar::tool
