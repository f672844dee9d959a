// Real faults for tests; the system-specific part of the test support, with fixtures.cpp.
#include "support/fault_injection.h"

#ifndef _WIN32
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace lindqar::test {

#ifdef _WIN32

std::optional<int> RunWithFileSizeLimit(std::uint64_t, const std::function<int()>&) { return std::nullopt; }
std::optional<std::string> UnreadableFile() { return std::nullopt; }
std::optional<std::string> UnwritableDirectory() { return std::nullopt; }

#else

// The child inherits a copy of the process, so the limit never reaches the caller. The body's
// result returns as an exit status, which keeps only its low eight bits: 256 arrives as 0.
std::optional<int> RunWithFileSizeLimit(std::uint64_t limitBytes, const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the child.
    struct rlimit limit;
    limit.rlim_cur = static_cast<rlim_t>(limitBytes);
    limit.rlim_max = static_cast<rlim_t>(limitBytes);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
    ::_exit(body());
  }
  int status = 0;
  // A signal can interrupt the wait before the child ends, so EINTR waits again.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<std::string> UnreadableFile() {
#ifdef __linux__
  // Opening this succeeds, but reading from offset 0 fails because address 0 is unmapped.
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
