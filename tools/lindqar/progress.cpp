// SPDX-License-Identifier: MIT
// The progress bar of lindqar checksum.
#include "progress.h"

#include "output.h"
#include "system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lindqar::tool {
namespace {

constexpr std::chrono::milliseconds kRedrawInterval{100};
constexpr int kBarWidth = 20;

// 512 B, 1.5 KiB, 12.3 MiB, 4.0 GiB.
std::string Bytes(double bytes) {
  static const char* const kUnits[] = {"B", "KiB", "MiB", "GiB", "TiB", "PiB"};
  std::size_t unit = 0;
  // 1536 is divided once and gives 1.5 KiB; the second condition stops at the last unit, so larger
  // values stay in PiB.
  while (bytes >= 1024 && unit + 1 < sizeof kUnits / sizeof kUnits[0]) {
    bytes /= 1024;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, kUnits[unit]);
  return text;
}

// 0:07, 12:30, 3:05:00.
std::string Duration(double seconds) {
  // Rounded before it is split, so 59.6 seconds becomes 60 and shows as 1:00, not 0:60.
  const auto s = static_cast<unsigned long long>(std::llround(seconds));
  char text[32];
  if (s >= 3600) {
    std::snprintf(text, sizeof text, "%llu:%02llu:%02llu", s / 3600, s / 60 % 60, s % 60);
  } else {
    std::snprintf(text, sizeof text, "%llu:%02llu", s / 60, s % 60);
  }
  return text;
}

}  // namespace

// The clock starts here, not at the first drawing, so the rate is the average since construction.
Progress::Progress(bool forced)
    : forced_(forced), terminal_(StderrIsTerminal()), start_(std::chrono::steady_clock::now()) {}

void Progress::AddWork(std::uint64_t bytes) { total_ += bytes; }

void Progress::Show(std::uint64_t done, const std::string& name) {
  if (!forced_ && !(terminal_ && total_ > kProgressThreshold)) return;
  const auto now = std::chrono::steady_clock::now();
  // The first call has no earlier drawing to compare with, hence everDrawn_. Wipe leaves both
  // fields alone, so a wiped bar also waits out the interval before it returns.
  if (everDrawn_ && now - drawnAt_ < kRedrawInterval) return;
  drawnAt_ = now;
  everDrawn_ = true;
  Draw(done, name);
}

void Progress::Draw(std::uint64_t done, const std::string& name) {
  // No work counts as all done, which avoids a division by zero; the cap holds when more is read
  // than AddWork announced.
  const double share = total_ == 0 ? 1.0 : std::min(1.0, static_cast<double>(done) / static_cast<double>(total_));
  // Cut, not rounded: a share of 0.47 gives 9.4 and so 9 marks, and the bar is full only at a
  // share of 1.
  const int filled = static_cast<int>(share * kBarWidth);
  std::string line = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                     std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "]";
  char percent[8];
  std::snprintf(percent, sizeof percent, "%4d%%", static_cast<int>(share * 100));
  line += std::string(" ") + percent + "  " + Bytes(static_cast<double>(done)) + " of " +
          Bytes(static_cast<double>(total_));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  // Too early a rate would be noise, and a rate of zero could not divide the bytes left. With 1 of
  // 4 GiB read in 2 seconds, the line shows 512.0 MiB/s and 0:06 left.
  if (seconds > 0.05 && done > 0) {
    const double rate = static_cast<double>(done) / seconds;
    line +=
        "  " + Bytes(rate) + "/s  " + Duration(static_cast<double>(total_ - std::min(total_, done)) / rate) + " left";
  }
  line += "  ";
  // The line stays shorter than the terminal: a line that wraps could not be redrawn or
  // wiped by a carriage return. The name is cut to what is left of the width.
  const std::size_t width = static_cast<std::size_t>(std::max(TerminalColumns(), 20) - 1);
  // The test keeps the unsigned subtraction from wrapping when the figures alone fill the width;
  // the next line then cuts them.
  if (line.size() < width) line += name.substr(0, width - line.size());
  if (line.size() > width) line.resize(width);
  // The name may hold bytes that are no printable characters; they are drawn as "?".
  for (char& c : line) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and be drawn as
    // "?" too.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  const std::size_t previous = drawnWidth_;
  // Spaces cover the tail of a longer line drawn before: 60 characters after 70 are padded to 70.
  // The padded size is what drawnWidth_ keeps, so Wipe clears the whole width.
  if (line.size() < previous) line += std::string(previous - line.size(), ' ');
  // Results still buffered go out before the bar is drawn, not later on top of it.
  FlushOutput();
  std::fprintf(stderr, "\r%s", line.c_str());
  std::fflush(stderr);
  drawnWidth_ = line.size();
}

void Progress::Wipe() {
  // With nothing on the line nothing is written, so repeated calls, and the destructor's, leave
  // stderr untouched.
  if (drawnWidth_ == 0) return;
  std::fprintf(stderr, "\r%s\r", std::string(drawnWidth_, ' ').c_str());
  std::fflush(stderr);
  drawnWidth_ = 0;
}

}  // namespace lindqar::tool
