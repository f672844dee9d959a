// Running a program as a child process, for the end-to-end tests of the command-line tool.
#ifndef LINDQAR_TESTS_SUPPORT_PROCESS_H
#define LINDQAR_TESTS_SUPPORT_PROCESS_H

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lindqar::test {

struct ProcessResult {
  int exitCode = -1;  // the child's exit status; 128 + the signal when a signal ended it
  std::string out;    // everything it wrote to stdout
  std::string err;    // everything it wrote to stderr
};

// Runs `program` with `args` (passed as they are, no shell), `input` on its stdin, in the
// current directory and environment of the test; waits for it to end. nullopt when it
// cannot be started. Windows: the child's CR LF line ends (text mode) come back as LF.
std::optional<ProcessResult> RunProgram(const std::string& program, const std::vector<std::string>& args,
                                        const std::string& input = std::string());

// Standard outputs on which every write fails, for the tests of write errors.
enum class BrokenOutput {
  kFullDevice,  // a device that is always full: /dev/full (ENOSPC)
  kClosedPipe,  // a pipe whose reading end is closed, SIGPIPE ignored (EPIPE)
};

// The broken outputs this system offers, with a name for the test's trace: both on Linux;
// Windows has no full device, only the closed pipe.
std::vector<std::pair<BrokenOutput, std::string>> BrokenOutputs();

// RunProgram with `output` as the program's standard output (`out` of the result stays
// empty).
std::optional<ProcessResult> RunProgramWithBrokenOutput(const std::string& program,
                                                        const std::vector<std::string>& args, BrokenOutput output,
                                                        const std::string& input = std::string());

}  // namespace lindqar::test

#endif  // LINDQAR_TESTS_SUPPORT_PROCESS_H
