// SPDX-License-Identifier: MIT
// Child processes for the tests: posix_spawn and fork (POSIX) or CreateProcessA and a
// thread (Windows), with stdin, stdout and stderr redirected to files of a temporary
// directory (so that nothing can block on a full pipe), or stdout to a broken output.
#include "tests/support/process.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "tests/support/fixtures.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

extern char** environ;
#endif

namespace lindqar::test {
namespace {

using Clock = std::chrono::steady_clock;

// The exit code a killed child reports on every system: 128 + SIGKILL, as a POSIX shell
// shows it.
constexpr int kKilledExitCode = 128 + 9;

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

std::string TextOf(const std::string& written) { return written; }

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

#endif

}  // namespace

const std::vector<std::string>& EmulatorCommand() {
#ifdef LINDQAR_TEST_EMULATOR
  static const std::vector<std::string> command LINDQAR_TEST_EMULATOR;
#else
  static const std::vector<std::string> command;
#endif
  return command;
}

#ifndef _WIN32
namespace {

// The bytes of an ELF header that name the processor a program is for: its class and
// byte order (e_ident[4], e_ident[5]) and its machine (e_machine, bytes 18 and 19). Empty
// for a file that is no ELF program (a script, say).
std::string MachineOf(const std::string& program) {
  std::string head(20, '\0');
  std::ifstream file(program, std::ios::binary);
  if (!file.read(&head[0], static_cast<std::streamsize>(head.size()))) return std::string();
  if (head[0] != '\x7f' || head.compare(1, 3, "ELF") != 0) return std::string();
  return head.substr(4, 2) + head.substr(18, 2);
}

// Whether `program` starts through the emulator: it is built for the processor that this
// test program runs on (which the emulator's /proc/self/exe shows as the test program).
bool ThroughEmulator(const std::string& program) {
  if (EmulatorCommand().empty()) return false;
  static const std::string own = MachineOf("/proc/self/exe");
  const std::string machine = MachineOf(program);
  return !machine.empty() && machine == own;
}

}  // namespace
#endif

std::string PathToStart(const std::string& program) {
#ifdef _WIN32
  return program;
#else
  if (!ThroughEmulator(program)) return program;
  static std::mutex mutex;
  static TempDir scripts;
  static int made = 0;
  const std::lock_guard<std::mutex> lock(mutex);
  // Each word in single quotes, a quote in it closed, escaped and opened again.
  std::string script = "#!/bin/sh\nexec";
  std::vector<std::string> words = EmulatorCommand();
  words.push_back(program);
  for (const std::string& word : words) {
    script += " '";
    for (const char c : word) script += c == '\'' ? std::string("'\\''") : std::string(1, c);
    script += "'";
  }
  script += " \"$@\"\n";
  const std::string path = scripts / ("emulated-" + std::to_string(made++));
  WriteFile(path, script);
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
#endif
}

// ---- a started program --------------------------------------------------------------

struct RunningProgram::State {
  TempDir streams;
  std::string out = streams / "stdout";
  std::string err = streams / "stderr";
  bool started = false;
  bool ended = false;
  bool killed = false;
  int exitCode = -1;
  long pid = 0;
#ifdef _WIN32
  HANDLE process = nullptr;
#endif

  // Collects the end when the child has ended; with `block`, waits for it.
  void Reap(bool block) {
    if (!started || ended) return;
#ifdef _WIN32
    if (::WaitForSingleObject(process, block ? INFINITE : 0) != WAIT_OBJECT_0) return;
    DWORD code = 0;
    exitCode = ::GetExitCodeProcess(process, &code) ? static_cast<int>(code) : -1;
    if (killed) exitCode = kKilledExitCode;
    ::CloseHandle(process);
    process = nullptr;
    ended = true;
#else
    int status = 0;
    pid_t got;
    do {
      got = ::waitpid(static_cast<pid_t>(pid), &status, block ? 0 : WNOHANG);
    } while (got < 0 && errno == EINTR);
    if (got == 0) return;
    exitCode = got == static_cast<pid_t>(pid) ? ExitCodeOf(status) : -1;
    ended = true;
#endif
  }
};

RunningProgram::RunningProgram(const std::string& program, const std::vector<std::string>& args,
                               const std::string& input, std::optional<BrokenOutput> broken)
    : state_(new State) {
  const std::string in = state_->streams / "stdin";
  WriteFile(in, input);
#ifdef _WIN32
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
    startup.hStdOutput = OpenInherited(state_->out, true);
  }
  startup.hStdError = OpenInherited(state_->err, true);
  PROCESS_INFORMATION child = {};
  state_->started =
      startup.hStdInput != INVALID_HANDLE_VALUE && startup.hStdOutput != INVALID_HANDLE_VALUE &&
      startup.hStdError != INVALID_HANDLE_VALUE &&
      ::CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child);
  for (HANDLE h : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  }
  if (!state_->started) return;
  ::CloseHandle(child.hThread);
  state_->process = child.hProcess;
  state_->pid = static_cast<long>(child.dwProcessId);
#else
  std::vector<char*> argv;
  if (ThroughEmulator(program)) {
    for (const std::string& word : EmulatorCommand()) argv.push_back(const_cast<char*>(word.c_str()));
  }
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
    if (::pipe(pipeEnds) == 0) {
      ::close(pipeEnds[0]);
      ::signal(SIGPIPE, SIG_IGN);
      posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
      posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    }
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, state_->out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  posix_spawn_file_actions_addopen(&actions, 2, state_->err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const bool piped = broken != BrokenOutput::kClosedPipe || pipeEnds[1] >= 0;
  state_->started = piped && ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (pipeEnds[1] >= 0) ::close(pipeEnds[1]);
  state_->pid = state_->started ? static_cast<long>(pid) : 0;
#endif
}

RunningProgram::~RunningProgram() {
  Kill();
  state_->Reap(true);
}

bool RunningProgram::started() const { return state_->started; }

long RunningProgram::pid() const { return state_->pid; }

bool RunningProgram::running() {
  state_->Reap(false);
  return state_->started && !state_->ended;
}

void RunningProgram::Kill() {
  if (!running()) return;
  state_->killed = true;
#ifdef _WIN32
  ::TerminateProcess(state_->process, kKilledExitCode);
#else
  ::kill(static_cast<pid_t>(state_->pid), SIGKILL);
#endif
}

ProcessResult RunningProgram::Wait(std::chrono::milliseconds deadline) {
  ProcessResult result;
  const bool ended = WaitUntil([this] { return !running(); }, deadline);
  if (!ended) {
    Kill();
    result.timedOut = true;
  }
  state_->Reap(true);
  result.exitCode = state_->exitCode;
  result.out = TextOf(ReadFile(state_->out).value_or(std::string()));
  result.err = TextOf(ReadFile(state_->err).value_or(std::string()));
  return result;
}

std::optional<ProcessResult> RunProgram(const std::string& program, const std::vector<std::string>& args,
                                        const std::string& input, std::chrono::milliseconds deadline) {
  RunningProgram child(program, args, input);
  if (!child.started()) return std::nullopt;
  return child.Wait(deadline);
}

std::optional<ProcessResult> RunProgramWithBrokenOutput(const std::string& program,
                                                        const std::vector<std::string>& args, BrokenOutput output,
                                                        const std::string& input) {
  RunningProgram child(program, args, input, output);
  if (!child.started()) return std::nullopt;
  return child.Wait();
}

std::vector<std::pair<BrokenOutput, std::string>> BrokenOutputs() {
  std::vector<std::pair<BrokenOutput, std::string>> outputs = {{BrokenOutput::kClosedPipe, "a closed pipe"}};
  if (!IsWindows()) outputs.emplace_back(BrokenOutput::kFullDevice, "/dev/full");
  return outputs;
}

// ---- a piece of the test in a child ----------------------------------------------------

ChildEnd RunWithDeadline(const std::function<int()>& body, std::chrono::milliseconds deadline,
                         std::optional<unsigned long long> fileSizeLimit) {
  ChildEnd end;
#ifdef _WIN32
  (void)fileSizeLimit;
  struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    int result = -1;
  };
  const auto shared = std::make_shared<Shared>();
  std::thread([shared, body] {
    const int result = body();
    const std::lock_guard<std::mutex> lock(shared->mutex);
    shared->done = true;
    shared->result = result;
    shared->changed.notify_all();
  }).detach();
  end.started = true;
  std::unique_lock<std::mutex> lock(shared->mutex);
  if (!shared->changed.wait_for(lock, deadline, [&] { return shared->done; })) {
    std::fprintf(stderr,
                 "a call under test still runs after %lld ms: stopping the test program\n",
                 static_cast<long long>(deadline.count()));
    std::fflush(nullptr);
    std::_Exit(3);
  }
  end.exitCode = shared->result;
  return end;
#else
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return end;
  if (child == 0) {
    if (fileSizeLimit) {
      ::signal(SIGXFSZ, SIG_IGN);
      struct rlimit limit;
      limit.rlim_cur = static_cast<rlim_t>(*fileSizeLimit);
      limit.rlim_max = static_cast<rlim_t>(*fileSizeLimit);
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
    }
    int result = 126;
    try {
      result = body();
    } catch (...) {
    }
    std::fflush(nullptr);
    ::_exit(result);
  }
  end.started = true;
  const auto stop = Clock::now() + deadline;
  int status = 0;
  for (;;) {
    const pid_t got = ::waitpid(child, &status, WNOHANG);
    if (got == child) break;
    if (got < 0 && errno != EINTR) return end;
    if (Clock::now() >= stop) {
      ::kill(child, SIGKILL);
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      end.timedOut = true;
      return end;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  end.exitCode = ExitCodeOf(status);
  return end;
#endif
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
  const auto stop = Clock::now() + deadline;
  while (!condition()) {
    if (Clock::now() >= stop) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

}  // namespace lindqar::test
