// SPDX-License-Identifier: MIT
// The tool's inputs by their system names, and their lines.
#include "input.h"

#include <system_error>

namespace lindqar::tool {
namespace {

// Reads of lines come in blocks of this size.
constexpr std::size_t kLineBlock = std::size_t{1} << 16;

}  // namespace

InputFile::~InputFile() {
  int ignored = 0;
  if (handle_) Close(*handle_, ignored);
}

bool InputFile::Open(const std::string& name) {
  if (name == "-") {
    handle_ = StandardInput();
    return true;
  }
  int error = 0;
  handle_ = OpenForReading(name, error);
  if (!handle_) {
    failure_ = ErrorText(error);
    missing_ = std::errc(error) == std::errc::no_such_file_or_directory;
  }
  return handle_.has_value();
}

bool InputFile::Read(void* buffer, std::size_t size, std::size_t& got) {
  int error = 0;
  if (ReadFrom(*handle_, buffer, size, got, error)) return true;
  failure_ = ErrorText(error);
  return false;
}

bool InputFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t size, std::size_t& got, int& error) const {
  return lindqar::tool::ReadAt(*handle_, offset, buffer, size, got, error);
}

std::optional<std::uint64_t> InputFile::Size() const { return RegularFileSize(*handle_); }

LineReader::LineReader(InputFile& file, char terminator, std::size_t longest)
    : file_(file), terminator_(terminator), longest_(longest) {}

bool LineReader::Fill() {
  if (ended_) return false;
  block_.erase(0, at_);
  at_ = 0;
  const std::size_t kept = block_.size();
  block_.resize(kept + kLineBlock);
  std::size_t got = 0;
  if (!file_.Read(&block_[kept], kLineBlock, got)) {
    failed_ = true;
    got = 0;
  }
  block_.resize(kept + got);
  ended_ = got == 0;
  return got > 0;
}

LineReader::Got LineReader::Next(std::string& line) {
  bool tooLong = false;
  std::size_t searched = at_;
  for (;;) {
    const std::size_t stop = block_.find(terminator_, searched);
    if (stop != std::string::npos) {
      line.assign(block_, at_, stop - at_);
      at_ = stop + 1;
      if (tooLong || line.size() > longest_) {
        line.clear();
        return Got::TooLong;
      }
      return Got::Line;
    }
    // A line that outgrows the limit is dropped as it comes, so that it takes no memory.
    if (block_.size() - at_ > longest_) {
      tooLong = true;
      at_ = block_.size();
    }
    searched = block_.size() - at_;
    if (!Fill()) {
      searched = 0;
      if (failed_) return Got::Failed;
      if (at_ == block_.size()) {
        if (!tooLong) return Got::End;
        return Got::TooLong;
      }
      line.assign(block_, at_, std::string::npos);
      at_ = block_.size();
      if (tooLong || line.size() > longest_) {
        line.clear();
        return Got::TooLong;
      }
      return Got::Line;
    }
    // After Fill the kept part starts at 0; search only the new bytes.
  }
}

}  // namespace lindqar::tool
