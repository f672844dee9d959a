// SPDX-License-Identifier: MIT
// Windows backend of the OS layer.
//
// This file, os/win32_module.cpp and os/posix.cpp are the only places that include system
// headers. Each function calls the Windows or C run-time service the library was written
// against, so the results are the system's own:
//   - paths reach the system unchanged: both separators, drive letters, UNC names and the
//     file system's case-insensitive matching are Windows's business;
//   - attribute bits are the ones GetFileAttributesA reports (a read-only file is refused
//     by DeleteFileA itself);
//   - a failure is reported as Error{code} (os/result.h) with GetLastError's code (the
//     run-time's _doserrno for _mkdir), and fileCauseOf maps the codes to FileCause;
//   - the computer name is GetComputerNameA's, in a 16-byte buffer: a longer name fails;
//   - only files that GetFileType calls disk files are opened: a pipe or a device (NUL,
//     CON) is refused with ERROR_NOT_SUPPORTED;
//   - a new file for a destination is made in its directory under a name from the random
//     source (rand_s), created with CREATE_NEW, and takes its final name through
//     MoveFileExA; an existing destination that GetFileType does not call a disk file (a
//     device such as NUL, a pipe) is never replaced; the identity of a file is its
//     volume serial number and file index (GetFileInformationByHandle);
//   - a path of 32767 characters or more, which Windows never takes, is refused before
//     any call (ERROR_FILENAME_EXCED_RANGE).
// rand_s, the run-time's door to the system's random source, is declared only on request.
#define _CRT_RAND_S  // NOLINT(bugprone-reserved-identifier): the run-time's own switch
#include "os/os.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <direct.h>
#include <process.h>
#include <time.h>  // NOLINT(modernize-deprecated-headers): the run-time's _time64, _localtime32, _tzset
#include <windows.h>

#include "os/fault_injection.h"

namespace lindqar::os {
namespace {

#ifdef LINDQAR_FAULT_INJECTION
// The Win32 code of each fault that a test injects (os/fault_injection.h).
long faultCode(faults::Fault fault) {
  switch (fault) {
    case faults::Fault::DiskFull: return ERROR_DISK_FULL;
    case faults::Fault::IoError: return ERROR_GEN_FAILURE;
    case faults::Fault::PermissionDenied: return ERROR_ACCESS_DENIED;
    case faults::Fault::Interrupted: return ERROR_OPERATION_ABORTED;
  }
  return ERROR_GEN_FAILURE;
}
#endif

// The seam keeps a handle as an integer, as CFile::m_hFile does.
HANDLE handleOf(FileHandle file) { return reinterpret_cast<HANDLE>(file); }  // NOLINT(performance-no-int-to-ptr)

// GetLastError's code of the call that just failed.
Error lastError() { return Error{static_cast<long>(::GetLastError())}; }

// The Win32 code of the fault armed for this call of `operation`, 0 when there is none:
// for a fault point inside a call, where a plain return would leave a handle open.
long injectedFailure([[maybe_unused]] faults::Operation operation) {
#ifdef LINDQAR_FAULT_INJECTION
  if (const std::optional<faults::Fault> fault = faults::strike(operation)) return faultCode(*fault);
#endif
  return 0;
}

// The largest count one ReadFile or WriteFile call takes.
constexpr std::size_t kMaxTransfer = 0x7FFFF000;

// The longest path Windows takes even with long paths enabled, in characters: a
// UNICODE_STRING holds at most 32767 of them.
constexpr std::size_t kMaxPath = 32767;

// True for a path the system refuses for its length alone, answered before the system is
// asked: Wine reads the length of an ANSI path modulo 65536, so that a path of 65536 + n
// characters would name its own first n characters, and a walk along the levels of a very
// long path (qevCreatePath) would query or create other entries than the ones it names.
bool tooLongForTheSystem(const std::string& path) {
  return path.size() >= kMaxPath && std::memchr(path.data(), '\0', kMaxPath) == nullptr;
}

}  // namespace

std::string nativePath(const std::string& path) { return path; }

Result<std::uint32_t> fileAttributes(const std::string& path) {
  LINDQAR_OS_FAULT_POINT(Operation::FileAttributes);
  if (tooLongForTheSystem(path)) return Error{ERROR_FILENAME_EXCED_RANGE};
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return lastError();
  return static_cast<std::uint32_t>(attributes);
}

Result<FileStatus> fileStatus(const std::string& path) {
  LINDQAR_OS_FAULT_POINT(Operation::FileStatus);
  if (path.empty()) return Error{ERROR_PATH_NOT_FOUND};
  if (tooLongForTheSystem(path)) return Error{ERROR_FILENAME_EXCED_RANGE};
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return lastError();
  FileStatus status;
  status.attributes = static_cast<std::uint32_t>(data.dwFileAttributes);
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    status.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  }
  return status;
}

Result<std::vector<DirEntry>> findFiles(const std::string& pattern) {
  LINDQAR_OS_FAULT_POINT(Operation::FindFiles);
  std::vector<DirEntry> entries;
  if (pattern.empty()) return entries;
  if (tooLongForTheSystem(pattern)) return Error{ERROR_FILENAME_EXCED_RANGE};
  WIN32_FIND_DATAA data;
  const HANDLE search = ::FindFirstFileA(pattern.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) {
    // A pattern that matches nothing in an existing directory is an empty list.
    if (::GetLastError() == ERROR_FILE_NOT_FOUND) return entries;
    return lastError();
  }
  do {
    entries.push_back(DirEntry{data.cFileName, static_cast<std::uint32_t>(data.dwFileAttributes)});
  } while (::FindNextFileA(search, &data));
  const DWORD end = ::GetLastError();
  ::FindClose(search);
  if (end != ERROR_NO_MORE_FILES) return Error{static_cast<long>(end)};
  return entries;
}

Result<MadeDirectory> makeDirectory(const std::string& path) {
  LINDQAR_OS_FAULT_POINT(Operation::MakeDirectory);
  if (tooLongForTheSystem(path)) return Error{ERROR_FILENAME_EXCED_RANGE};
  if (::_mkdir(path.c_str()) == 0) return MadeDirectory::Created;
  if (errno == EEXIST) return MadeDirectory::AlreadyThere;
  // The run-time keeps the system's own code of the failure beside its errno.
  return Error{static_cast<long>(_doserrno)};
}

Status removeFile(const std::string& path) {
  LINDQAR_OS_FAULT_POINT(Operation::RemoveFile);
  if (tooLongForTheSystem(path)) return Error{ERROR_FILENAME_EXCED_RANGE};
  if (!::DeleteFileA(path.c_str())) return lastError();
  return Status();
}

namespace {

// Deletes a file of our own, read-only or not.
Status deleteOwnFile(const std::string& path) {
  if (::DeleteFileA(path.c_str())) return Status();
  const DWORD error = ::GetLastError();
  // Our own file, made read-only meanwhile: clear the bit, then delete it.
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  if (error != ERROR_ACCESS_DENIED || attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & FILE_ATTRIBUTE_READONLY) == 0 || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return Error{static_cast<long>(error)};
  }
  if (!::SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) || !::DeleteFileA(path.c_str())) {
    return lastError();
  }
  return Status();
}

}  // namespace

Status removeCreatedFile(const std::string& path) {
  LINDQAR_OS_FAULT_POINT(Operation::RemoveCreatedFile);
  if (tooLongForTheSystem(path)) return Error{ERROR_FILENAME_EXCED_RANGE};
  return deleteOwnFile(path);
}

namespace {

// Names tried for a new file; with names from the random source a taken one is a rarity.
constexpr int kNameAttempts = 1000;

// A value nobody can predict: two draws of rand_s (RtlGenRandom), or of the clock and a
// counter where it fails; a taken name only moves a new file on to the next all the same.
std::uint64_t randomValue() {
#ifdef LINDQAR_FAULT_INJECTION
  if (const std::optional<std::uint64_t> injected = faults::injectedRandomValue()) return *injected;
#endif
  unsigned int high = 0;
  unsigned int low = 0;
  if (::rand_s(&high) == 0 && ::rand_s(&low) == 0) return (static_cast<std::uint64_t>(high) << 32) | low;
  static std::atomic<std::uint64_t> counter{0};
  LARGE_INTEGER now;
  ::QueryPerformanceCounter(&now);
  return (static_cast<std::uint64_t>(now.QuadPart) * 0x9E3779B97F4A7C15ull) ^ (counter.fetch_add(1) << 32);
}

// True when an entry at `path` exists and is no disk file (a device such as NUL or COM1, a
// pipe); a link or junction is looked at itself, not followed.
bool holdsNoFile(const std::string& path) {
  const HANDLE entry = ::CreateFileA(path.c_str(),
                                     0,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr,
                                     OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                     nullptr);
  if (entry == INVALID_HANDLE_VALUE) return false;
  const DWORD type = ::GetFileType(entry);
  ::CloseHandle(entry);
  return type != FILE_TYPE_DISK;
}

// True when a create failed only because the name is taken: by a file or a link
// (ERROR_FILE_EXISTS), or by a directory or a file about to be deleted, which CreateFileA
// answers with ERROR_ACCESS_DENIED while the entry is there.
bool nameTaken(DWORD error, const std::string& path) {
  if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return true;
  return error == ERROR_ACCESS_DENIED && ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

Result<NewFile> createNewFile(const std::string& destination) {
  LINDQAR_OS_FAULT_POINT(Operation::CreateNewFile);
  if (tooLongForTheSystem(destination)) return Error{ERROR_FILENAME_EXCED_RANGE};
  NewFile made;
  std::size_t cut = destination.find_last_of("\\/");
  if (cut == std::string::npos && destination.size() >= 2 && destination[1] == ':') cut = 1;
  made.directoryPath = cut == std::string::npos ? std::string() : destination.substr(0, cut + 1);
  made.name = cut == std::string::npos ? destination : destination.substr(cut + 1);
  if (made.name.empty()) return Error{ERROR_PATH_NOT_FOUND};
  if (holdsNoFile(destination)) return Error{ERROR_NOT_SUPPORTED};
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = temporaryFileName(randomValue());
    const std::string candidate = made.directoryPath + name;
    const HANDLE file = ::CreateFileA(candidate.c_str(),
                                      GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr,
                                      CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL,
                                      nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      made.file = reinterpret_cast<FileHandle>(file);
      made.temporaryName = name;
      LINDQAR_OS_HANDLE_OPENED();
      return made;
    }
    const DWORD error = ::GetLastError();
    if (!nameTaken(error, candidate)) return Error{static_cast<long>(error)};
  }
  return Error{ERROR_FILE_EXISTS};
}

Status finishNewFile(NewFile& file) {
  LINDQAR_OS_FAULT_POINT(Operation::FinishNewFile);
  if (file.file == -1) return Error{ERROR_INVALID_HANDLE};
  const DWORD error = ::CloseHandle(handleOf(file.file)) ? 0 : ::GetLastError();
  file.file = -1;
  LINDQAR_OS_HANDLE_CLOSED();
  if (error != 0) return Error{static_cast<long>(error)};
  return Status();
}

Result<Publication> publishNewFile(NewFile& file, bool replace) {
  LINDQAR_OS_FAULT_POINT(Operation::PublishNewFile);
  if (file.temporaryName.empty() || file.published || file.file != -1) return Error{ERROR_INVALID_HANDLE};
  const std::string from = file.directoryPath + file.temporaryName;
  const std::string to = file.directoryPath + file.name;
  // Only a disk file or a link is replaced: a device or a pipe under the name stays.
  if (replace && holdsNoFile(to)) return Publication::NotAFile;
  LINDQAR_OS_BEFORE_PUBLISHING();
  if (!::MoveFileExA(from.c_str(), to.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0)) {
    const DWORD error = ::GetLastError();
    if (!replace && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)) return Publication::NameTaken;
    return Error{static_cast<long>(error)};
  }
  file.published = true;
  file.temporaryName.clear();
  return Publication::Published;
}

Status discardNewFile(NewFile& file) {
  if (file.file != -1) {
    ::CloseHandle(handleOf(file.file));
    file.file = -1;
    LINDQAR_OS_HANDLE_CLOSED();
  }
  long failure = 0;
  if (!file.temporaryName.empty() && !file.published) {
    failure = injectedFailure(faults::Operation::DiscardNewFile);
    if (failure == 0) failure = deleteOwnFile(file.directoryPath + file.temporaryName).error();
  }
  file.temporaryName.clear();
  if (failure != 0) return Error{failure};
  return Status();
}

int setErrorMode(int mode) { return static_cast<int>(::SetErrorMode(static_cast<UINT>(mode))); }

namespace {

// The current directory's path, for currentDirectory and saveCurrentDirectory alike.
Result<std::string> currentDirectoryPath() {
  // The first call gives the size with the terminator; the directory may change (grow)
  // between the two calls, hence the loop.
  DWORD size = ::GetCurrentDirectoryA(0, nullptr);
  while (size != 0) {
    std::string buffer(size, '\0');
    const DWORD length = ::GetCurrentDirectoryA(size, buffer.data());
    if (length == 0) break;
    if (length < size) {
      buffer.resize(length);
      return buffer;
    }
    size = length;
  }
  return lastError();
}

}  // namespace

Result<std::string> currentDirectory() {
  LINDQAR_OS_FAULT_POINT(Operation::CurrentDirectory);
  return currentDirectoryPath();
}

Status setCurrentDirectory(const std::string& path) {
  LINDQAR_OS_FAULT_POINT(Operation::SetCurrentDirectory);
  if (path.empty()) return Error{ERROR_PATH_NOT_FOUND};
  if (tooLongForTheSystem(path)) return Error{ERROR_FILENAME_EXCED_RANGE};
  if (!::SetCurrentDirectoryA(path.c_str())) return lastError();
  return Status();
}

// Windows refuses to remove or rename a directory that is current, so its path finds it
// again: the path is all that is kept, and no handle is made.
Result<SavedDirectory> saveCurrentDirectory() {
  LINDQAR_OS_FAULT_POINT(Operation::SaveCurrentDirectory);
  Result<std::string> path = currentDirectoryPath();
  if (!path) return Error{path.error()};
  SavedDirectory saved;
  saved.path = std::move(*path);
  return saved;
}

Status returnToDirectory(const SavedDirectory& saved) {
  LINDQAR_OS_FAULT_POINT(Operation::ReturnToDirectory);
  if (saved.path.empty()) return Error{ERROR_INVALID_HANDLE};
  if (!::SetCurrentDirectoryA(saved.path.c_str())) return lastError();
  return Status();
}

Status releaseDirectory(SavedDirectory& saved) {
  saved.path.clear();
  LINDQAR_OS_FAULT_POINT(Operation::ReleaseDirectory);
  return Status();
}

Result<FileHandle> openFile(const std::string& path, Access access, Creation creation) {
  LINDQAR_OS_FAULT_POINT(Operation::OpenFile);
  if (tooLongForTheSystem(path)) return Error{ERROR_FILENAME_EXCED_RANGE};
  DWORD desired = 0;
  switch (access) {
    case Access::Read: desired = GENERIC_READ; break;
    case Access::Write: desired = GENERIC_WRITE; break;
    case Access::ReadWrite: desired = GENERIC_READ | GENERIC_WRITE; break;
  }
  DWORD disposition = OPEN_EXISTING;
  switch (creation) {
    case Creation::OpenExisting: disposition = OPEN_EXISTING; break;
    case Creation::CreateAlways: disposition = CREATE_ALWAYS; break;
    case Creation::OpenAlways: disposition = OPEN_ALWAYS; break;
    case Creation::CreateNew: disposition = CREATE_NEW; break;
  }
  // Others may read and write the file while it is open, as with the platform's default
  // sharing mode.
  const HANDLE file = ::CreateFileA(
      path.c_str(), desired, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return lastError();
  // Only disk files: a pipe's reads wait for its writer, a device's may never end.
  if (::GetFileType(file) != FILE_TYPE_DISK) {
    ::CloseHandle(file);
    return Error{ERROR_NOT_SUPPORTED};
  }
  LINDQAR_OS_HANDLE_OPENED();
  return reinterpret_cast<FileHandle>(file);
}

Result<std::size_t> readFile(FileHandle file, void* buffer, std::size_t size) {
  LINDQAR_OS_FAULT_POINT(Operation::ReadFile);
  DWORD read = 0;
  const auto count = static_cast<DWORD>(size < kMaxTransfer ? size : kMaxTransfer);
  if (!::ReadFile(handleOf(file), buffer, count, &read, nullptr)) return lastError();
  return static_cast<std::size_t>(read);
}

Status writeFile(FileHandle file, const void* buffer, std::size_t size) {
  LINDQAR_OS_FAULT_POINT(Operation::WriteFile);
  const char* data = static_cast<const char*>(buffer);
  while (size > 0) {
    DWORD written = 0;
    const auto count = static_cast<DWORD>(size < kMaxTransfer ? size : kMaxTransfer);
    if (!::WriteFile(handleOf(file), data, count, &written, nullptr)) return lastError();
    // Nothing written and no error: the medium takes no more.
    if (written == 0) return Error{ERROR_DISK_FULL};
    data += written;
    size -= written;
  }
  return Status();
}

Result<std::uint64_t> fileSize(FileHandle file) {
  LINDQAR_OS_FAULT_POINT(Operation::FileSize);
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(handleOf(file), &size)) return lastError();
  return static_cast<std::uint64_t>(size.QuadPart);
}

Status closeFile(FileHandle file) {
  const DWORD error = ::CloseHandle(handleOf(file)) ? 0 : ::GetLastError();
  LINDQAR_OS_HANDLE_CLOSED();
  LINDQAR_OS_FAULT_POINT(Operation::CloseFile);  // the handle is gone either way
  if (error != 0) return Error{static_cast<long>(error)};
  return Status();
}

namespace {

FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return FileIdentity{info.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace

Result<FileIdentity> fileIdentity(FileHandle file) {
  LINDQAR_OS_FAULT_POINT(Operation::FileIdentity);
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(handleOf(file), &info)) return lastError();
  return identityOf(info);
}

Result<FileIdentity> entryIdentity(const std::string& path) {
  LINDQAR_OS_FAULT_POINT(Operation::EntryIdentity);
  if (path.empty()) return Error{ERROR_PATH_NOT_FOUND};
  if (tooLongForTheSystem(path)) return Error{ERROR_FILENAME_EXCED_RANGE};
  // No access asked, every sharing allowed: the entry's information only, whoever has it
  // open. FILE_FLAG_BACKUP_SEMANTICS lets a directory be opened too.
  const HANDLE entry = ::CreateFileA(path.c_str(),
                                     0,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr,
                                     OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS,
                                     nullptr);
  if (entry == INVALID_HANDLE_VALUE) return lastError();
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = ::GetFileInformationByHandle(entry, &info) != 0;
  const DWORD error = known ? 0 : ::GetLastError();
  ::CloseHandle(entry);
  if (!known) return Error{static_cast<long>(error)};
  return identityOf(info);
}

FileCause fileCauseOf(long code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND: return FileCause::FileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY: return FileCause::BadPath;
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_SHARING_BUFFER_EXCEEDED: return FileCause::TooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_NOT_SUPPORTED:  // no disk file (openFile)
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return FileCause::AccessDenied;
    case ERROR_INVALID_HANDLE: return FileCause::InvalidFile;
    case ERROR_CURRENT_DIRECTORY: return FileCause::RemoveCurrentDir;
    case ERROR_CANNOT_MAKE: return FileCause::DirectoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK: return FileCause::BadSeek;
    case ERROR_NOT_READY:
    case ERROR_CRC:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE: return FileCause::HardIO;
    case ERROR_SHARING_VIOLATION: return FileCause::SharingViolation;
    case ERROR_LOCK_VIOLATION:
    case ERROR_NOT_LOCKED:
    case ERROR_LOCK_FAILED: return FileCause::LockViolation;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return FileCause::DiskFull;
    case ERROR_HANDLE_EOF: return FileCause::EndOfFile;
    default: return FileCause::Generic;
  }
}

Result<std::string> userName() {
  char buffer[500];
  DWORD size = sizeof buffer;
  if (!::GetUserNameA(buffer, &size)) return lastError();
  if (buffer[0] == '\0') return Error{ERROR_NO_SUCH_USER};
  return std::string(buffer);
}

Result<std::string> computerName() {
  // 15 characters and the terminator: a longer name does not fit and the call fails.
  char buffer[16];
  DWORD size = sizeof buffer;
  if (!::GetComputerNameA(buffer, &size)) return lastError();
  if (size == 0) return Error{ERROR_INVALID_DATA};
  return std::string(buffer, size);
}

Result<std::string> environmentVariable(const char* name) {
  if (name == nullptr || *name == '\0') return Error{ERROR_INVALID_PARAMETER};
  // getenv rather than _dupenv_s: the msvcrt.dll that mingw-w64 programs use has no
  // _dupenv_s on x64. The value is copied at once; the library keeps no pointer into the
  // environment.
  const char* value = std::getenv(name);
  if (value == nullptr) return Error{ERROR_ENVVAR_NOT_FOUND};
  return std::string(value);
}

std::size_t longestEnvironmentEntry() {
  // The run-time's own copy of the environment, the one getenv searches.
  char** entry = _environ;
  if (entry == nullptr) return static_cast<std::size_t>(-1);
  std::size_t longest = 0;
  for (; *entry != nullptr; ++entry) {
    const std::size_t length = std::strlen(*entry);
    if (length > longest) longest = length;
  }
  return longest;
}

// Windows always sets LOCALAPPDATA and APPDATA; without them there is nothing to fall back on.
Result<std::string> userDataFallback() { return Error{ERROR_ENVVAR_NOT_FOUND}; }

long processId() { return static_cast<long>(::_getpid()); }

Result<std::string> executableName() {
  std::string buffer(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return lastError();
    if (length < buffer.size()) {
      buffer.resize(length);
      break;
    }
    buffer.resize(buffer.size() * 2);  // truncated: try again with more room
  }
  const std::size_t slash = buffer.find_last_of("\\/");
  std::string name = slash == std::string::npos ? buffer : buffer.substr(slash + 1);
  if (name.size() > 4 && ::_stricmp(name.c_str() + name.size() - 4, ".exe") == 0) {
    name.resize(name.size() - 4);
  }
  return name;
}

std::int32_t currentTime32() {
  // _time32 itself is missing from the x64 msvcrt.dll; _time64 narrowed the way _time32
  // narrows: a time past the 32-bit range (after 2038-01-19 03:14:07 UTC) is -1.
  const __time64_t now = ::_time64(nullptr);
  if (now < 0 || now > 0x7FFFFFFF) return -1;
  return static_cast<std::int32_t>(now);
}

Result<CalendarTime> localTime32(std::int32_t time) {
  const auto t = static_cast<__time32_t>(time);
  // The run-time reads TZ only once unless told again; a changed TZ counts from here on.
  ::_tzset();
  struct tm fields;
  if (::_localtime32_s(&fields, &t) != 0) return Error{ERROR_INVALID_PARAMETER};
  return calendarTimeOf(fields);
}

}  // namespace lindqar::os
