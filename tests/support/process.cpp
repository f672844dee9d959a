// Child processes for the end-to-end tests: posix_spawn (POSIX) or CreateProcessA
// (Windows) with stdin, stdout and stderr redirected to files of a temporary directory, so
// that nothing can block on a full pipe.
#include "support/process.h"

#include "support/fixtures.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace lindqar::test {
namespace {

#ifdef _WIN32

// One argument as the C run-time's command-line parser reads it back: quoted when it is
// empty or holds white space or a quote; a quote and the backslashes before it escaped.
std::string QuoteArgument(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(backslashes * 2, '\\');
  quoted.push_back('"');
  return quoted;
}

HANDLE OpenInherited(const std::string& path, bool write) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  return ::CreateFileA(path.c_str(),
                       write ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE,
                       &inherit,
                       write ? CREATE_ALWAYS : OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// The child's exit code; nullopt when it cannot be started. `broken` replaces the file
// `out` by a broken output.
std::optional<int> Spawn(const std::string& program, const std::vector<std::string>& args, const std::string& in,
                         const std::string& out, const std::string& err, std::optional<BrokenOutput> broken) {
  std::string commandLine = QuoteArgument(program);
  for (const std::string& arg : args) commandLine += " " + QuoteArgument(arg);

  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = OpenInherited(in, false);
  if (broken) {
    // A pipe whose reading end is closed before the child writes: every write fails.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE reading = INVALID_HANDLE_VALUE;
    if (!::CreatePipe(&reading, &startup.hStdOutput, &inherit, 0)) startup.hStdOutput = INVALID_HANDLE_VALUE;
    if (reading != INVALID_HANDLE_VALUE) ::CloseHandle(reading);
  } else {
    startup.hStdOutput = OpenInherited(out, true);
  }
  startup.hStdError = OpenInherited(err, true);
  PROCESS_INFORMATION child = {};
  const bool started =
      startup.hStdInput != INVALID_HANDLE_VALUE && startup.hStdOutput != INVALID_HANDLE_VALUE &&
      startup.hStdError != INVALID_HANDLE_VALUE &&
      ::CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child);
  for (HANDLE h : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  }
  if (!started) return std::nullopt;

  ::WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 0;
  const bool exited = ::GetExitCodeProcess(child.hProcess, &code) != 0;
  ::CloseHandle(child.hThread);
  ::CloseHandle(child.hProcess);
  if (!exited) return std::nullopt;
  return static_cast<int>(code);
}

// Text the child wrote in the C run-time's text mode, with its CR LF line ends made LF.
std::string TextOf(const std::string& written) {
  std::string text;
  text.reserve(written.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (written[i] == '\r' && i + 1 < written.size() && written[i + 1] == '\n') continue;
    text.push_back(written[i]);
  }
  return text;
}

#else

// The child's exit status (128 + the signal when a signal ended it); nullopt when it
// cannot be started. `broken` replaces the file `out` by a broken output.
std::optional<int> Spawn(const std::string& program, const std::vector<std::string>& args, const std::string& in,
                         const std::string& out, const std::string& err, std::optional<BrokenOutput> broken) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  int pipeEnds[2] = {-1, -1};
  if (broken == BrokenOutput::kFullDevice) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
  } else if (broken == BrokenOutput::kClosedPipe) {
    // The reading end is closed before the child starts, and an ignored SIGPIPE stays
    // ignored across exec: each write fails with EPIPE instead of killing the child.
    if (::pipe(pipeEnds) != 0) return std::nullopt;
    ::close(pipeEnds[0]);
    ::signal(SIGPIPE, SIG_IGN);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (pipeEnds[1] >= 0) ::close(pipeEnds[1]);
  if (spawned != 0) return std::nullopt;

  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return std::nullopt;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

std::string TextOf(const std::string& written) { return written; }

#endif

}  // namespace

std::vector<std::pair<BrokenOutput, std::string>> BrokenOutputs() {
  std::vector<std::pair<BrokenOutput, std::string>> outputs = {{BrokenOutput::kClosedPipe, "a closed pipe"}};
  if (!IsWindows()) outputs.emplace_back(BrokenOutput::kFullDevice, "/dev/full");
  return outputs;
}

namespace {

std::optional<ProcessResult> Run(const std::string& program, const std::vector<std::string>& args,
                                 const std::string& input, std::optional<BrokenOutput> broken) {
  TempDir streams;
  const std::string in = streams / "stdin";
  const std::string out = streams / "stdout";
  const std::string err = streams / "stderr";
  WriteFile(in, input);

  const std::optional<int> exitCode = Spawn(program, args, in, out, err, broken);
  if (!exitCode) return std::nullopt;
  ProcessResult result;
  result.exitCode = *exitCode;
  result.out = TextOf(ReadFile(out).value_or(std::string()));
  result.err = TextOf(ReadFile(err).value_or(std::string()));
  return result;
}

}  // namespace

std::optional<ProcessResult> RunProgram(const std::string& program, const std::vector<std::string>& args,
                                        const std::string& input) {
  return Run(program, args, input, std::nullopt);
}

std::optional<ProcessResult> RunProgramWithBrokenOutput(const std::string& program,
                                                        const std::vector<std::string>& args, BrokenOutput output,
                                                        const std::string& input) {
  return Run(program, args, input, output);
}

}  // namespace lindqar::test
