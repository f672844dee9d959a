// SPDX-License-Identifier: MIT
// The library's checksums with progress and over streams: FileCrc32Progress and StreamCrc32
// give FileCrc32Win32's values and codes, and the progress callback follows the read.
#include <lindqar/identity.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/fixtures.h"

namespace {

using lindqar::CCrc32Dynamic;
using lindqar::test::TempDir;
using lindqar::test::WriteFile;

// A reader over `data` that hands out at most `chunk` bytes a call and fails once
// `failAt` bytes have been handed out.
lindqar::CrcReader ReaderOf(const std::string& data, std::size_t chunk, std::size_t failAt = std::string::npos) {
  // The offset lives behind a shared_ptr so that copies of the returned callable go on from one
  // position, and so that the lambda can advance it without being mutable. The data is captured by
  // value, so a temporary string may be passed in.
  auto at = std::make_shared<std::size_t>(0);
  return [data, chunk, failAt, at](void* buffer, std::size_t size, std::size_t& got) {
    if (*at >= failAt) return false;
    // The check above keeps failAt - *at from wrapping around. Once the data is used up the
    // minimum is 0, so the call succeeds with no bytes, which is how the end of the stream is told
    // apart from a failure.
    got = std::min({size, chunk, data.size() - *at, failAt - *at});
    std::memcpy(buffer, data.data() + *at, got);
    *at += got;
    return true;
  };
}

// Contents around the header block (4096 bytes) and the later blocks (256 KiB).
std::vector<std::string> Contents() {
  // After the two short lines come only the letters a to w, so no further line feed occurs, up to
  // 614417 bytes.
  std::string big = "H\n#c\n";
  while (big.size() < 600 * 1024 + 17) big += static_cast<char>('a' + big.size() % 23);
  // In the fifth text the line feed is byte 4096, the last one of the header block, and "yz" falls
  // into the next block.
  return {"", "H\nabc", "abc\n", "H\n#c1\n#c2\nabc", std::string(4095, 'x') + "\nyz", big};
}

TEST(Crc32Progress, FileWithProgressGivesTheFileChecksumAndCountsEveryByte) {
  TempDir dir;
  CCrc32Dynamic crc;
  crc.Init();
  for (const std::string& content : Contents()) {
    SCOPED_TRACE(content.size());
    const std::string path = dir / "f.cns";
    WriteFile(path, content);
    // Both calls start from the same nonzero value, so a start value treated differently by one of
    // them would show.
    unsigned long plain = 0x1234u, withProgress = 0x1234u;
    ASSERT_EQ(crc.FileCrc32Win32(path.c_str(), plain), 0ul);
    std::vector<std::uint64_t> reports;
    ASSERT_EQ(crc.FileCrc32Progress(path.c_str(), withProgress, [&](std::uint64_t done) { reports.push_back(done); }),
              0ul);
    EXPECT_EQ(withProgress, plain);
    if (content.empty()) {
      EXPECT_TRUE(reports.empty());
      continue;
    }
    ASSERT_FALSE(reports.empty());
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(reports.back(), content.size());
    // One report a block: the 600 KiB file is read in four pieces.
    if (content.size() > 512 * 1024) {
      // 4096 bytes, twice 262144 and a rest of 86033 make the four pieces; the bound leaves room
      // for one report fewer.
      EXPECT_GE(reports.size(), 3u);
    }
  }
}

TEST(Crc32Progress, StreamFollowsTheHeaderRuleWhateverTheReadSizes) {
  TempDir dir;
  CCrc32Dynamic crc;
  crc.Init();
  for (const std::string& content : Contents()) {
    const std::string path = dir / "f.cns";
    WriteFile(path, content);
    unsigned long fromFile = 7;
    ASSERT_EQ(crc.FileCrc32Win32(path.c_str(), fromFile), 0ul);
    // Single bytes, a size that does not divide 4096, and one larger than any block, where the
    // reader is held to the size asked for.
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{1000}, std::size_t{1} << 20}) {
      SCOPED_TRACE(std::to_string(content.size()) + " bytes in reads of " + std::to_string(chunk));
      unsigned long fromStream = 7;
      std::uint64_t last = 0;
      EXPECT_EQ(crc.StreamCrc32(ReaderOf(content, chunk), fromStream, [&](std::uint64_t done) { last = done; }), 0ul);
      EXPECT_EQ(fromStream, fromFile);
      EXPECT_EQ(last, content.size());
    }
  }
}

TEST(Crc32Progress, FailedStreamReadGives23AndTheBytesBefore) {
  CCrc32Dynamic crc;
  crc.Init();
  const std::string content = Contents().back();
  struct Case {
    const char* name;
    std::size_t failAt;  // a multiple of the reads' 1000 bytes
  };
  // 3000 is below 4096; 300000 lies past 4096 + 262144 = 266240, so one later block has already
  // been filled.
  for (const Case c : {Case{"in the header block", 3000}, Case{"in a later block", 300000}}) {
    SCOPED_TRACE(c.name);
    unsigned long value = 0;
    EXPECT_EQ(crc.StreamCrc32(ReaderOf(content, 1000, c.failAt), value), lindqar::kCrcDataError);
    unsigned long prefix = 0;
    // A stream that simply ends at failAt gives the value expected of the failed one.
    ASSERT_EQ(crc.StreamCrc32(ReaderOf(content.substr(0, c.failAt), 1000), prefix), 0ul);
    EXPECT_EQ(value, prefix);
  }
}

TEST(Crc32Progress, WithoutTableOrReaderNothingIsRead) {
  CCrc32Dynamic crc;  // no table
  bool read = false, told = false;
  const lindqar::CrcReader reader = [&](void*, std::size_t, std::size_t& got) {
    read = true;
    got = 0;
    return true;
  };
  const lindqar::CrcProgress progress = [&](std::uint64_t) { told = true; };
  unsigned long value = 5;
  EXPECT_EQ(crc.StreamCrc32(reader, value, progress), lindqar::kCrcDataError);
  EXPECT_EQ(crc.FileCrc32Progress("whatever.cns", value, progress), lindqar::kCrcDataError);
  EXPECT_FALSE(read);
  EXPECT_FALSE(told);
  // Neither refused call may touch the caller's value.
  EXPECT_EQ(value, 5ul);

  crc.Init();
  // With the table now built, the empty reader alone causes the error.
  EXPECT_EQ(crc.StreamCrc32(lindqar::CrcReader(), value), lindqar::kCrcDataError);
}

TEST(Crc32Progress, FailedOpenGivesTheSameCodeAsThePlainChecksum) {
  TempDir dir;
  const std::string missing = dir / "missing.cns";
  CCrc32Dynamic crc;
  crc.Init();
  unsigned long plain = 9, withProgress = 9;
  bool told = false;
  // The plain checksum supplies the expected code, so the test does not depend on a particular
  // error number.
  const unsigned long expected = crc.FileCrc32Win32(missing.c_str(), plain);
  EXPECT_NE(expected, 0ul);
  EXPECT_EQ(crc.FileCrc32Progress(missing.c_str(), withProgress, [&](std::uint64_t) { told = true; }), expected);
  EXPECT_EQ(withProgress, 9ul);
  EXPECT_FALSE(told);
}

}  // namespace
