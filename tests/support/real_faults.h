// SPDX-License-Identifier: MIT
// Real faults for the tests of failure paths: a child process whose files cannot grow past
// a limit (so that a write fails as on a full disk), a file whose reads fail, and a
// directory that refuses new entries whatever the privileges. No mocks: the system itself
// fails. Where a system offers no such means the functions say so and the test skips.
#ifndef LINDQAR_TESTS_SUPPORT_REAL_FAULTS_H
#define LINDQAR_TESTS_SUPPORT_REAL_FAULTS_H

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace lindqar::test {

// Runs `body` in a child process whose files cannot grow beyond `limitBytes`: a write past
// the limit fails (EFBIG; SIGXFSZ is ignored so the child is not killed). The child's
// exit code is body's result, or -1 when the child died otherwise. POSIX only: nullopt on
// Windows, which has neither fork nor a file-size limit.
std::optional<int> RunWithFileSizeLimit(std::uint64_t limitBytes, const std::function<int()>& body);

// Runs `body` in a child process that cannot open one more file: its limit of open files
// is the number it holds already, so every open fails as when a process has used them all
// up (EMFILE). The exit code is body's, or -1 when the child died otherwise. POSIX only:
// nullopt on Windows, which has no such limit.
std::optional<int> RunWithoutFreeFileHandles(const std::function<int()>& body);

// A file that opens for reading but whose first read fails. Linux: "/proc/self/mem", whose
// offset 0 is an unmapped address; under Wine the same file as "Z:\proc\self\mem".
// nullopt on systems without such a file.
std::optional<std::string> UnreadableFile();

// A directory in which no file can be created, root or not. Linux: "/proc"; under Wine the
// same directory as "Z:\proc". nullopt on systems without one (Windows lets an
// administrator write everywhere else).
std::optional<std::string> UnwritableDirectory();

}  // namespace lindqar::test

#endif  // LINDQAR_TESTS_SUPPORT_REAL_FAULTS_H
