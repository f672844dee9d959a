// SPDX-License-Identifier: MIT
// The checksum of one source of lindqar checksum: read as a stream by its system name,
// straight into the library's own buffer.
//
// A large regular file is read in two halves at once, each on its own thread into its own
// library buffer, and the two checksums are joined: the register is linear, so the value
// over A then B is the value over A shifted by B's length (multiplied by x^(8|B|) modulo
// the polynomial) xor-ed with the value over B from 0. Two reads of the page cache at once
// take less time than one read of it all, and each half is checksummed while it is still in
// the cache. A reader thread that read ahead into blocks of its own (a copy more per block)
// measured no faster than reads in turn; a mapping of the file was left aside because a
// file cut short while mapped kills the process.
#include "checksum.h"
#include "input.h"
#include "system.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <system_error>
#include <thread>

namespace lindqar::tool {
namespace {

// Regular files from this size on are read in two halves at once.
constexpr std::uint64_t kSplitSize = std::uint64_t{16} << 20;
// The first half ends on a multiple of this (whole pages of the cache).
constexpr std::uint64_t kSplitAlignment = std::uint64_t{1} << 20;
// The library looks for a header line in the first bytes of every stream, this many.
constexpr std::size_t kHeaderBlock = 4096;
// The CRC-32 polynomial, bit-reflected as the library's register holds it.
constexpr std::uint32_t kPolynomial = 0xEDB88320u;

// a·b modulo the polynomial, both bit-reflected (the top bit is x^0).
std::uint32_t MultiplyModP(std::uint32_t a, std::uint32_t b) {
  std::uint32_t product = 0;
  for (std::uint32_t bit = 1u << 31; bit != 0; bit >>= 1) {
    if ((a & bit) != 0) product ^= b;
    b = (b & 1u) != 0 ? (b >> 1) ^ kPolynomial : b >> 1;
  }
  return product;
}

// The register `crc` carried over `bytes` zero bytes: crc·x^(8·bytes) modulo the polynomial.
std::uint32_t Shifted(std::uint32_t crc, std::uint64_t bytes) {
  std::uint32_t power = 1u << 31;   // x^0
  std::uint32_t square = 1u << 23;  // x^8, then x^16, x^32, ...
  for (; bytes != 0; bytes >>= 1) {
    if ((bytes & 1u) != 0) power = MultiplyModP(power, square);
    square = MultiplyModP(square, square);
  }
  return MultiplyModP(power, crc);
}

// The bytes of an open regular file from `at` to `end` (or to its end as it then is), read
// at their offsets; `padding` zero bytes come first.
struct Part {
  const InputFile* file = nullptr;
  std::uint64_t at = 0;
  std::uint64_t end = 0;
  std::size_t padding = 0;
  std::atomic<std::uint64_t> read{0};  // bytes of the file read so far
  bool ended = false;                  // the file ended before `end`
  int error = 0;                       // the system's code of a failed read
  unsigned long crc = 0;
  unsigned long result = 0;  // StreamCrc32's

  bool Read(void* buffer, std::size_t size, std::size_t& got) {
    if (padding > 0) {
      got = std::min(size, padding);
      std::memset(buffer, 0, got);
      padding -= got;
      return true;
    }
    const std::uint64_t left = end - at;
    if (!file->ReadAt(at, buffer, static_cast<std::size_t>(std::min<std::uint64_t>(size, left)), got, error)) {
      return false;
    }
    if (got == 0 && left > 0) ended = true;
    at += got;
    read += got;
    return true;
  }
};

// StreamCrc32 over `part`, from the running value in it.
void ChecksumPart(const CCrc32Dynamic& engine, Part& part, const CrcProgress& progress) {
  part.result = engine.StreamCrc32(
      [&](void* buffer, std::size_t bytes, std::size_t& got) { return part.Read(buffer, bytes, got); },
      part.crc,
      progress);
}

// The checksum of the open regular file of `size` bytes, in two halves at once.
SourceSum ChecksumHalves(const CCrc32Dynamic& engine, const InputFile& file, std::uint64_t size, unsigned long start,
                         const CrcProgress& progress) {
  const std::uint64_t middle = size / 2 / kSplitAlignment * kSplitAlignment;
  Part first;
  first.file = &file;
  first.end = middle;
  first.crc = start;
  // The second half is not the start of the file, but the library looks for a header at
  // the start of every stream: zero bytes come first, which hold no line feed (so the
  // whole half counts) and leave a register of 0 at 0.
  Part second;
  second.file = &file;
  second.at = middle;
  second.end = std::numeric_limits<std::uint64_t>::max();
  second.padding = kHeaderBlock;
  const auto checksumSecond = [&] {
    try {
      ChecksumPart(engine, second, CrcProgress());
    } catch (const std::bad_alloc&) {
      second.result = kCrcDataError;
    }
  };
  std::thread reader;
  try {
    reader = std::thread(checksumSecond);
  } catch (const std::system_error&) {
    // No thread to be had: the halves in turn.
  }
  ChecksumPart(engine, first, [&](std::uint64_t) {
    if (progress) progress(first.read + second.read);
  });
  if (reader.joinable()) {
    reader.join();
  } else {
    checksumSecond();
  }
  if (progress) progress(first.read + second.read);

  SourceSum sum;
  const Part* failed = first.result != 0 ? &first : second.result != 0 ? &second : nullptr;
  if (failed != nullptr) {
    sum.failure = failed->error != 0 ? ErrorText(failed->error) : std::string("out of memory");
  } else if (first.ended) {
    // Cut short while it was read: what the first half found is the file.
    sum.crc = first.crc;
  } else {
    sum.crc = Shifted(static_cast<std::uint32_t>(first.crc), second.read) ^ second.crc;
  }
  return sum;
}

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
  // Standard input is read from where it stands, so only files opened here are split.
  const std::optional<std::uint64_t> size = name != "-" ? file.Size() : std::nullopt;
  if (size && *size >= kSplitSize) return ChecksumHalves(engine, file, *size, start, progress);
  unsigned long crc = start;
  const unsigned long result = engine.StreamCrc32(
      [&](void* buffer, std::size_t bytes, std::size_t& got) { return file.Read(buffer, bytes, got); }, crc, progress);
  if (result == 0) {
    sum.crc = crc;
  } else {
    // The reader failed (its reason), or the engine had no memory for its buffer.
    sum.failure = !file.Failure().empty() ? file.Failure() : std::string("out of memory");
  }
  return sum;
}

}  // namespace lindqar::tool
