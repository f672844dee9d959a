// SPDX-License-Identifier: MIT
// The checksum of one source of lindqar checksum. A thread of its own reads the source
// into a few blocks ahead of the checksum, so that the system's copy of the next block and
// the checksum of this one overlap; the library's reader takes the blocks in turn.
#include "checksum.h"
#include "input.h"
#include "system.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace lindqar::tool {
namespace {

// Blocks of this size, this many ahead: each small enough to stay in the processor's
// cache between its read and its checksum.
constexpr std::size_t kAheadBlock = std::size_t{256} * 1024;
constexpr std::size_t kAheadBlocks = 4;
// A regular file up to this size is read on the checksum's own thread.
constexpr std::uint64_t kReadAheadFrom = std::uint64_t{1} << 20;

class ReadAhead {
 public:
  explicit ReadAhead(InputFile& file) : file_(file), blocks_(kAheadBlocks) {
    for (Block& block : blocks_) block.bytes.reset(new char[kAheadBlock]);
    thread_ = std::thread([this] { Fill(); });
  }

  ~ReadAhead() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // The library's reader: the next bytes of the block ahead.
  bool Read(void* buffer, std::size_t size, std::size_t& got) {
    got = 0;
    Block& block = blocks_[taken_ % kAheadBlocks];
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] { return block.full; });
    }
    if (block.failed) return false;
    got = std::min(size, block.size - block.at);
    std::memcpy(buffer, block.bytes.get() + block.at, got);
    block.at += got;
    // The block of the end (0 bytes) stays: every later call sees the end too.
    if (block.at == block.size && block.size != 0) {
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        block.full = false;
      }
      changed_.notify_all();
      ++taken_;
    }
    return true;
  }

 private:
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::size_t at = 0;
    bool full = false;
    bool failed = false;
  };

  void Fill() {
    for (std::size_t next = 0;; ++next) {
      Block& block = blocks_[next % kAheadBlocks];
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return stopping_ || !block.full; });
        if (stopping_) return;
      }
      std::size_t got = 0;
      const bool ok = file_.Read(block.bytes.get(), kAheadBlock, got);
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        block.size = got;
        block.at = 0;
        block.failed = !ok;
        block.full = true;
      }
      changed_.notify_all();
      if (!ok || got == 0) return;
    }
  }

  InputFile& file_;
  std::vector<Block> blocks_;
  std::size_t taken_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace

std::uint64_t SizeOf(const std::string& name) {
  if (name == "-") return 0;
  return RegularFileSizeAt(name).value_or(0);
}

SourceSum ChecksumOf(const CCrc32Dynamic& engine, const std::string& name, unsigned long start,
                     const CrcProgress& progress) {
  SourceSum sum;
  InputFile file;
  if (!file.Open(name)) {
    sum.failure = file.Failure();
    sum.missing = file.Missing();
    return sum;
  }
  unsigned long crc = start;
  unsigned long result = 0;
  std::unique_ptr<ReadAhead> ahead;
  const std::optional<std::uint64_t> size = file.Size();
  if (!size || *size > kReadAheadFrom) {
    try {
      ahead = std::make_unique<ReadAhead>(file);
    } catch (const std::system_error&) {
      // No thread to be had (a limit of the process): the reads come in turn.
    } catch (const std::bad_alloc&) {
      // No memory for the blocks ahead: the same.
    }
  }
  if (ahead) {
    result = engine.StreamCrc32(
        [&](void* buffer, std::size_t bytes, std::size_t& got) { return ahead->Read(buffer, bytes, got); },
        crc,
        progress);
  } else {
    result = engine.StreamCrc32(
        [&](void* buffer, std::size_t bytes, std::size_t& got) { return file.Read(buffer, bytes, got); },
        crc,
        progress);
  }
  if (result == 0) {
    sum.crc = crc;
  } else {
    // The reader failed (its reason), or the engine had no memory for its buffer.
    sum.failure = !file.Failure().empty() ? file.Failure() : std::string("out of memory");
  }
  return sum;
}

}  // namespace lindqar::tool
