// Child processes for the end-to-end tests: posix_spawn with stdin, stdout and stderr
// redirected to files of a temporary directory, so that nothing can block on a full pipe.
#include "support/process.h"

#include "support/fixtures.h"

#ifndef _WIN32
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;
#endif

namespace lindqar::test {

#ifdef _WIN32

bool CanRunPrograms() { return false; }

std::optional<ProcessResult> RunProgram(const std::string&, const std::vector<std::string>&, const std::string&) {
  return std::nullopt;
}

#else

bool CanRunPrograms() { return true; }

std::optional<ProcessResult> RunProgram(const std::string& program, const std::vector<std::string>& args,
                                        const std::string& input) {
  TempDir streams;
  const std::string in = streams / "stdin";
  const std::string out = streams / "stdout";
  const std::string err = streams / "stderr";
  WriteFile(in, input);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return std::nullopt;

  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return std::nullopt;
  ProcessResult result;
  if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.exitCode = 128 + WTERMSIG(status);
  }
  result.out = ReadFile(out).value_or(std::string());
  result.err = ReadFile(err).value_or(std::string());
  return result;
}

#endif

}  // namespace lindqar::test
