// SPDX-License-Identifier: MIT
// The progress bar of lindqar checksum: on stderr, one line redrawn in place at most ten
// times a second, with the share done, bytes done and in all, the rate, the time left and
// the file being read:
//
//   [#########...........]  45%  1.8 GiB of 4.0 GiB  912 MiB/s  0:02 left  big.bin
//
// It is wiped, to the last character drawn, before every line of output, so that results
// and errors stay readable when stdout and stderr are the same terminal.
#ifndef LINDQAR_TOOL_PROGRESS_H
#define LINDQAR_TOOL_PROGRESS_H

#include <chrono>
#include <cstdint>
#include <string>

namespace lindqar::tool {

class Progress {
 public:
  // A bar for `totalBytes` of work; nothing is ever drawn unless `shown`.
  Progress(bool shown, std::uint64_t totalBytes);
  ~Progress() { Wipe(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // The reading of `name` starts.
  void Begin(const std::string& name);
  // `bytes` of the current file are read (the library's progress callback).
  void Update(std::uint64_t bytes);
  // The current file is done after `bytes`.
  void End(std::uint64_t bytes);
  // Clears the bar's line, before a line of output.
  void Wipe();

 private:
  void Draw();

  bool shown_;
  std::uint64_t total_;
  std::uint64_t finished_ = 0;  // bytes of the files done
  std::uint64_t current_ = 0;   // bytes of the file being read
  std::string name_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point drawnAt_;
  bool everDrawn_ = false;
  std::size_t drawnWidth_ = 0;  // characters on the line now; 0 when wiped
};

}  // namespace lindqar::tool

#endif  // LINDQAR_TOOL_PROGRESS_H
