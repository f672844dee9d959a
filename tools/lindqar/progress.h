// SPDX-License-Identifier: MIT
// The progress bar of lindqar checksum: on stderr, one line redrawn in place at most ten
// times a second, with the share done, bytes done and in all, the rate, the time left and
// the file being read:
//
//   [#########...........]  45%  1.8 GiB of 4.0 GiB  912 MiB/s  0:02 left  big.bin
//
// It is wiped, to the last character drawn, before every line of output, so that results
// and errors stay readable when stdout and stderr are the same terminal. It is drawn from
// one thread, the one that prints the results.
#ifndef LINDQAR_TOOL_PROGRESS_H
#define LINDQAR_TOOL_PROGRESS_H

#include <chrono>
#include <cstdint>
#include <string>

namespace lindqar::tool {

// The bar is shown on a terminal above this many bytes in all (or always when forced).
inline constexpr std::uint64_t kProgressThreshold = 64ull * 1024 * 1024;

class Progress {
 public:
  // A bar that is drawn when `forced`, or on a terminal once the work passes the threshold.
  explicit Progress(bool forced);
  ~Progress() { Wipe(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // `bytes` more to read in all.
  void AddWork(std::uint64_t bytes);
  // `done` bytes of all are read, `name` being read now.
  void Show(std::uint64_t done, const std::string& name);
  // Clears the bar's line, before a line of output.
  void Wipe();

 private:
  void Draw(std::uint64_t done, const std::string& name);

  bool forced_;
  bool terminal_;
  std::uint64_t total_ = 0;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point drawnAt_;
  bool everDrawn_ = false;
  std::size_t drawnWidth_ = 0;  // characters on the line now; 0 when wiped
};

}  // namespace lindqar::tool

#endif  // LINDQAR_TOOL_PROGRESS_H
