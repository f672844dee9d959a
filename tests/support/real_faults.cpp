// SPDX-License-Identifier: MIT
// Real faults for tests; the system-specific part of the test support, with fixtures.cpp.
#include "tests/support/real_faults.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#endif

namespace lindqar::test {

#ifdef _WIN32

// Under Wine, drive Z: shows the Linux root, and with it the same faults as on Linux: the
// candidates are used only when the system really fails on them, so a Windows without
// them gets nullopt.

std::optional<int> RunWithFileSizeLimit(std::uint64_t, const std::function<int()>&) { return std::nullopt; }

std::optional<int> RunWithoutFreeFileHandles(const std::function<int()>&) { return std::nullopt; }

std::optional<std::string> UnreadableFile() {
  const std::string candidate = "Z:\\proc\\self\\mem";
  const HANDLE file = ::CreateFileA(candidate.c_str(),
                                    GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr,
                                    OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  char byte = 0;
  DWORD got = 0;
  const bool readFails = !::ReadFile(file, &byte, 1, &got, nullptr);
  ::CloseHandle(file);
  if (!readFails) return std::nullopt;
  return candidate;
}

std::optional<std::string> UnwritableDirectory() {
  const std::string candidate = "Z:\\proc";
  const DWORD attributes = ::GetFileAttributesA(candidate.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return std::nullopt;
  const std::string probe = candidate + "\\lindqar-unwritable-probe";
  const HANDLE file = ::CreateFileA(
      probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return candidate;
  ::CloseHandle(file);
  return std::nullopt;
}

#else

namespace {

// The exit code of a child that ran a test body, -1 when it did not exit normally.
int ExitCodeOf(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::optional<int> RunWithFileSizeLimit(std::uint64_t limitBytes, const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit;
    limit.rlim_cur = static_cast<rlim_t>(limitBytes);
    limit.rlim_max = static_cast<rlim_t>(limitBytes);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
    ::_exit(body());
  }
  return ExitCodeOf(child);
}

std::optional<int> RunWithoutFreeFileHandles(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    // The lowest free descriptor is the one the next open would take: a limit of that
    // number refuses it (EMFILE) and every one after it.
    const int lowestFree = ::fcntl(0, F_DUPFD, 0);
    if (lowestFree < 0) ::_exit(125);
    ::close(lowestFree);
    struct rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(125);
    limit.rlim_cur = static_cast<rlim_t>(lowestFree);
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(125);
    ::_exit(body());
  }
  return ExitCodeOf(child);
}

std::optional<std::string> UnreadableFile() {
#ifdef __linux__
  return std::string("/proc/self/mem");
#else
  return std::nullopt;
#endif
}

std::optional<std::string> UnwritableDirectory() {
#ifdef __linux__
  return std::string("/proc");
#else
  return std::nullopt;
#endif
}

#endif

}  // namespace lindqar::test
