// SPDX-License-Identifier: MIT
// Child processes for the tests: a program run to its end (the command-line tool's
// end-to-end tests, with broken standard outputs too), a program started and then waited for or killed mid-way (the
// tests of copies that a kill must not tear), and a piece of the test run in a child with a deadline (calls that used
// to hang).
//
//   RunningProgram copy(worker, {"copy", src, dst, "0"});
//   WaitUntil([&] { return BytesIn(dir) > half; });
//   copy.Kill();                       // SIGKILL, or TerminateProcess on Windows
//   ProcessResult end = copy.Wait();   // exitCode 128 + 9 after the kill on POSIX
#ifndef LINDQAR_TESTS_SUPPORT_PROCESS_H
#define LINDQAR_TESTS_SUPPORT_PROCESS_H

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lindqar::test {

struct ProcessResult {
  int exitCode = -1;      // the child's exit status; 128 + the signal when a signal ended it
  bool timedOut = false;  // the deadline passed and the child was killed
  std::string out;        // everything it wrote to stdout
  std::string err;        // everything it wrote to stderr
};

// Standard outputs on which every write fails, for the tests of write errors.
enum class BrokenOutput {
  kFullDevice,  // a device that is always full: /dev/full (ENOSPC)
  kClosedPipe,  // a pipe whose reading end is closed, SIGPIPE ignored (EPIPE)
};

// The broken outputs this system offers, with a name for the test's trace: both on Linux;
// Windows has no full device, only the closed pipe.
std::vector<std::pair<BrokenOutput, std::string>> BrokenOutputs();

// The command that starts a program of this build on this machine before the program's
// own path: a cross build whose programs run under an emulator (qemu-user without a binfmt
// handler) names the emulator and its arguments; empty elsewhere. RunProgram and
// RunningProgram start the build's programs through it (an ELF file for the processor of
// this test program; the build machine's own, /bin/sh say, start as they are), and so do
// GoogleTest's death tests.
const std::vector<std::string>& EmulatorCommand();

// A path by which another program (a shell script, unshare) starts `program`: the program
// itself, or, when it runs through the emulator, a script (in a temporary directory kept
// for the life of the test program) that starts it so.
std::string PathToStart(const std::string& program);

// Runs `program` with `args` (passed as they are, no shell), `input` on its stdin, in the
// current directory and environment of the test; waits for it to end, or at most
// `deadline`, after which it is killed (timedOut). nullopt when it cannot be started.
// Windows: the child's CR LF line ends (text mode) come back as LF.
std::optional<ProcessResult> RunProgram(const std::string& program, const std::vector<std::string>& args,
                                        const std::string& input = std::string(),
                                        std::chrono::milliseconds deadline = std::chrono::hours(1));

// RunProgram with `output` as the program's standard output (`out` of the result stays
// empty).
std::optional<ProcessResult> RunProgramWithBrokenOutput(const std::string& program,
                                                        const std::vector<std::string>& args, BrokenOutput output,
                                                        const std::string& input = std::string());

// A program started without waiting for it, with `input` on its stdin and its output kept
// in files of a temporary directory (or, with `broken`, that broken standard output). The
// destructor kills it if it still runs.
class RunningProgram {
 public:
  RunningProgram(const std::string& program, const std::vector<std::string>& args,
                 const std::string& input = std::string(), std::optional<BrokenOutput> broken = std::nullopt);
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // False when the program could not be started.
  bool started() const;
  // The child's process number (0 when not started).
  long pid() const;
  // True while the child has not ended.
  bool running();
  // Ends the child at once: SIGKILL on POSIX, TerminateProcess on Windows.
  void Kill();
  // Waits for the end, at most `deadline` (then the child is killed and timedOut is set).
  ProcessResult Wait(std::chrono::milliseconds deadline = std::chrono::hours(1));

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The end of RunWithDeadline's child.
struct ChildEnd {
  bool started = false;   // false where the child could not be made
  bool timedOut = false;  // still running at the deadline: killed
  int exitCode = -1;      // body's result when it returned in time
};

// Runs `body` in a child process (POSIX: a fork of this one), waiting at most `deadline`;
// a child still running then is killed. With `fileSizeLimit` the child's files cannot grow
// past that many bytes where the system has such a limit (POSIX; a write beyond fails as
// on a full disk), so that a call that would write without end stops early. Windows has
// no fork and no such limit: `body` runs on a thread of this process, and a thread still
// running at the deadline ends the whole test program with a message (there is no safe
// way to stop it).
ChildEnd RunWithDeadline(const std::function<int()>& body, std::chrono::milliseconds deadline,
                         std::optional<unsigned long long> fileSizeLimit = std::nullopt);

// Polls `condition` until it holds or `deadline` passes; true when it held.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline = std::chrono::seconds(60));

}  // namespace lindqar::test

#endif  // LINDQAR_TESTS_SUPPORT_PROCESS_H
