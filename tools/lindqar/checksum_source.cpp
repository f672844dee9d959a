// SPDX-License-Identifier: MIT
// The checksum of one source of lindqar checksum: read as a stream by its system name,
// straight into the library's own buffer. A reader thread that read ahead into blocks of
// its own (a copy more per block) measured no faster here than these reads in turn; the
// machine's cores are put to use by checksumming several files at once (ChecksumJobs).
#include "checksum.h"
#include "input.h"
#include "system.h"

namespace lindqar::tool {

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
