// The CRC-32 kernels against an independent oracle (zlib where the build has it), on
// random bytes of random lengths around every block boundary of the kernels and of the
// file reader, from random start values. The portable kernel is run directly through its
// internal header; the library's own path (ISA-L when the build found it) through the
// engine.
#include <lindqar/identity.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "identity/crc32_portable.h"
#include "support/fixtures.h"

#if defined(LINDQAR_TEST_HAVE_ZLIB)
#include <zlib.h>
#endif

namespace {

using lindqar::CCrc32Dynamic;

// The raw register after `data`, from `crc`.
std::uint32_t Oracle(std::uint32_t crc, const std::string& data) {
#if defined(LINDQAR_TEST_HAVE_ZLIB)
  // zlib inverts on entry and on exit; the engine's register is never inverted.
  return ~static_cast<std::uint32_t>(
      ::crc32(~crc & 0xFFFFFFFFu, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
#else
  for (unsigned char b : data) {
    crc ^= b;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1u) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return crc;
#endif
}

class Random {
 public:
  Random() : seed_(std::random_device{}()), engine_(seed_) {}
  unsigned seed() const { return seed_; }
  std::uint32_t word() { return static_cast<std::uint32_t>(engine_()); }
  std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(engine_); }
  // Random bytes, none of them zero when `noZero` (texts end at their first zero byte).
  std::string bytes(std::size_t n, bool noZero = false) {
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(noZero ? 1 + below(255) : below(256));
    return out;
  }

 private:
  unsigned seed_;
  std::mt19937 engine_;
};

// Lengths on both sides of each boundary, plus a few random ones below `limit`.
std::vector<std::size_t> LengthsAround(const std::vector<std::size_t>& boundaries, std::size_t limit, Random& rnd) {
  std::vector<std::size_t> out;
  for (std::size_t b : boundaries) {
    for (std::size_t d = 0; d <= 2; ++d) {
      if (b >= d) out.push_back(b - d);
      out.push_back(b + d);
    }
  }
  for (int i = 0; i < 8; ++i) out.push_back(rnd.below(limit));
  return out;
}

TEST(Crc32Kernel, PortableKernelAgreesWithTheOracle) {
  Random rnd;
  SCOPED_TRACE("seed " + std::to_string(rnd.seed()));
  const std::string pool = rnd.bytes(70000);
  // Slicing steps of 16, 8 and 4 bytes; braid rounds of 40 bytes, from two rounds on.
  for (std::size_t length :
       LengthsAround({0, 4, 8, 12, 16, 24, 32, 40, 48, 64, 80, 120, 128, 4096, 65536}, 65536, rnd)) {
    // Odd start offsets: the kernel needs no alignment.
    const std::size_t offset = rnd.below(16);
    const std::string data = pool.substr(offset, length);
    const std::uint32_t start = rnd.word();
    SCOPED_TRACE("length " + std::to_string(length) + " offset " + std::to_string(offset));
    EXPECT_EQ(lindqar::internal::crc32Portable(start, reinterpret_cast<const unsigned char*>(data.data()), length),
              Oracle(start, data));
  }
}

TEST(Crc32Kernel, StringChecksumAgreesWithTheOracle) {
  Random rnd;
  SCOPED_TRACE("seed " + std::to_string(rnd.seed()));
  CCrc32Dynamic crc;
  crc.Init();
  // Texts are taken in a first piece of 8192 bytes, then in pieces of 4096; runs of 16
  // bytes and more may go to the bulk kernel.
  for (std::size_t length :
       LengthsAround({0, 16, 32, 64, 128, 8192, 8192 + 4096, 8192 + 2 * 4096, 100000}, 200000, rnd)) {
    SCOPED_TRACE("length " + std::to_string(length));
    const std::string text = rnd.bytes(length, true);
    unsigned long value = rnd.word();
    ASSERT_EQ(crc.StringCrc32(text.c_str(), value), 0ul);
    EXPECT_EQ(value, Oracle(0, text));
  }
}

TEST(Crc32Kernel, FileChecksumAgreesWithTheOracle) {
  Random rnd;
  SCOPED_TRACE("seed " + std::to_string(rnd.seed()));
  lindqar::test::TempDir dir;
  const std::string path = dir / "random.bin";
  CCrc32Dynamic crc;
  crc.Init();
  // 4096: the header block; the reader's later blocks are 256 KiB; runs of 16 bytes and
  // more may go to the bulk kernel.
  const std::size_t kBlock = 256 * 1024;
  for (std::size_t length :
       LengthsAround({1, 16, 4096, 4096 + 16, 4096 + kBlock, 4096 + 2 * kBlock}, 4096 + 3 * kBlock, rnd)) {
    SCOPED_TRACE("length " + std::to_string(length));
    std::string data = rnd.bytes(length);
    // No line feed in the header block, so that the whole file counts.
    for (std::size_t i = 0; i < data.size() && i < 4096; ++i) {
      if (data[i] == '\n') data[i] = 'n';
    }
    lindqar::test::WriteFile(path, data);
    const std::uint32_t start = rnd.word();
    unsigned long value = start;
    ASSERT_EQ(crc.FileCrc32Win32(path.c_str(), value), 0ul);
    EXPECT_EQ(value, Oracle(start, data));
  }
}

}  // namespace
