// SPDX-License-Identifier: MIT
// Input of the lindqar tool: whole files (or standard input, "-") read in large blocks,
// through the library's file class, so that a path means what it means to the library
// (on POSIX a backslash is a separator too).
//
//   std::string data;
//   if (auto failure = ReadAll("sums.txt", data)) PrintError("sums.txt: " + *failure);
#ifndef LINDQAR_TOOL_INPUT_H
#define LINDQAR_TOOL_INPUT_H

#include <lindqar/platform.h>

#include <optional>
#include <string>

namespace lindqar::tool {

// Appends the content of `name` ("-": standard input, bytes unchanged) to `data`. The
// reason when it cannot be opened or read; `data` then holds what was read before.
std::optional<std::string> ReadAll(const std::string& name, std::string& data);

// The sentence of a file failure the library's file class reports: the system's own
// message of its error code when there is one, else the library's text of its cause.
std::string FailureText(const CFileException& failure);

// Up to `size` bytes of standard input into `buffer` (binary, see UseBinaryInput): false
// when the read failed, `got` 0 at its end. The library's CrcReader for "-".
bool ReadStandardInput(void* buffer, std::size_t size, std::size_t& got);

}  // namespace lindqar::tool

#endif  // LINDQAR_TOOL_INPUT_H
