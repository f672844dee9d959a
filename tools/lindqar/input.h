// SPDX-License-Identifier: MIT
// Input of the lindqar tool: its FILE operands opened by the names the system gives them
// ("-" is standard input), read as streams whatever they are (a regular file, a FIFO, a
// pipe of a process substitution, a device), and the lines of such an input one at a
// time.
//
//   InputFile list;
//   if (!list.Open("sums.txt")) PrintError("sums.txt: " + list.Failure());
//   LineReader lines(list, '\n', kLongestLine);
//   for (std::string line; lines.Next(line) == LineReader::Got::Line;) Check(line);
#ifndef LINDQAR_TOOL_INPUT_H
#define LINDQAR_TOOL_INPUT_H

#include "system.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace lindqar::tool {

class InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // False, with Failure(), when `name` cannot be opened.
  bool Open(const std::string& name);
  // Up to `size` bytes; `got` 0 at the end. False, with Failure(), when the read failed.
  bool Read(void* buffer, std::size_t size, std::size_t& got);
  // Up to `size` bytes of a regular file from `offset` on (see ReadAt in system.h), for
  // several threads at once: the failure goes to `error`, not to Failure().
  bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size, std::size_t& got, int& error) const;
  // The size of a regular file; nullopt for a stream.
  std::optional<std::uint64_t> Size() const;
  // The system's sentence for the last failure ("No such file or directory").
  const std::string& Failure() const { return failure_; }
  // True when the open failed because there is no such file.
  bool Missing() const { return missing_; }

 private:
  std::optional<FileHandle> handle_;
  std::string failure_;
  bool missing_ = false;
};

// The lines of an input, each without its terminator; the last may lack one. Memory stays
// within a read block and the longest line kept.
class LineReader {
 public:
  enum class Got { Line, TooLong, End, Failed };

  // Lines longer than `longest` bytes are passed over whole (Got::TooLong).
  LineReader(InputFile& file, char terminator, std::size_t longest);

  // The next line into `line`; End after the last, Failed when a read failed (the
  // file's Failure() tells why).
  Got Next(std::string& line);

 private:
  bool Fill();

  InputFile& file_;
  char terminator_;
  std::size_t longest_;
  std::string block_;
  std::size_t at_ = 0;
  bool ended_ = false;
  bool failed_ = false;
};

}  // namespace lindqar::tool

#endif  // LINDQAR_TOOL_INPUT_H
