// SPDX-License-Identifier: MIT
// The CRC-32 kernels against an independent oracle (zlib where the build has it), on
// random bytes of random lengths around every block boundary of the kernels and of the
// file reader, from random start values. Each kernel of the build is run directly through
// the internal header; the library's own path (the kernel it chose) through the engine.
#include <lindqar/identity.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "identity/crc32_kernel.h"
#include "identity/crc32_x86.h"
#include "tests/support/fixtures.h"
#include "tests/support/guarded_pages.h"
#include "tests/support/vector_state.h"

#if defined(LINDQAR_TEST_HAVE_ZLIB)
#include <zlib.h>
#endif

namespace {

using lindqar::CCrc32Dynamic;
using lindqar::test::GuardedPages;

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

// Every kernel this build holds and this processor runs (the portable one and the folding
// kernels), whichever the library chose: every length up to 300 bytes at every
// start within a 64-byte block (the folding kernels take 16- and 32-byte pieces, eight
// lanes at a time, and a last part of fewer than 16 bytes), every length from 512 to 800
// (the kernel of 64-byte registers folds four at a time from 512 bytes on, then one at a
// time, then 16-byte pieces), then lengths around the boundaries of the long runs.
TEST(Crc32Kernel, EveryKernelAgreesWithTheOracle) {
  Random rnd;
  SCOPED_TRACE("seed " + std::to_string(rnd.seed()));
  const std::string pool = rnd.bytes(70000);
  const std::vector<lindqar::internal::CrcKernel> kernels = lindqar::internal::RunnableCrcKernels();
  ASSERT_FALSE(kernels.empty());
  std::vector<std::pair<std::size_t, std::size_t>> runs;  // offset, length
  for (std::size_t offset = 0; offset < 64; ++offset) {
    for (std::size_t length = 0; length <= 300; ++length) runs.emplace_back(offset, length);
  }
  for (std::size_t length = 512; length <= 800; ++length) runs.emplace_back(rnd.below(64), length);
  for (std::size_t length : LengthsAround({1024, 4096, 4096 + 128, 65536}, 65536, rnd))
    runs.emplace_back(rnd.below(64), length);
  for (const lindqar::internal::CrcKernel& kernel : kernels) {
    SCOPED_TRACE(kernel.name);
    for (const auto& [offset, length] : runs) {
      const std::string data = pool.substr(offset, length);
      const std::uint32_t start = rnd.word();
      const std::uint32_t got = kernel.run(start, reinterpret_cast<const unsigned char*>(pool.data()) + offset, length);
      ASSERT_EQ(got, Oracle(start, data)) << "offset " << offset << " length " << length;
    }
  }
}

// The library runs the best kernel of the list: the last one.
TEST(Crc32Kernel, TheChosenKernelIsTheLastThatRuns) {
  const std::vector<lindqar::internal::CrcKernel> kernels = lindqar::internal::RunnableCrcKernels();
  const lindqar::internal::CrcKernel chosen = lindqar::internal::ChosenCrcKernel();
  EXPECT_EQ(chosen.run, kernels.back().run) << chosen.name << " chosen, " << kernels.back().name << " last";
}

// What a short-text kernel run here passes on: a text longer than the blocks it searched,
// of which it says that the first `searched` bytes hold no zero.
std::uint32_t RestOfText(const unsigned char* text, std::size_t searched) {
  const std::string rest(reinterpret_cast<const char*>(text));
  EXPECT_LE(searched, rest.size()) << "a zero byte taken for a byte of the text";
  return Oracle(0, rest);
}

#if defined(LINDQAR_HAVE_CLMUL)
// Every bulk kernel returns with the upper halves of the wide registers clear: code of
// 16-byte registers after it, the host's or the library's own, would otherwise wait on
// them.
TEST(Crc32Kernel, EveryKernelLeavesTheUpperHalvesOfTheWideRegistersClear) {
  lindqar::internal::ClearUpperHalves();
  if (lindqar::test::UpperHalvesInUse() != std::optional<bool>(false)) GTEST_SKIP() << "the processor cannot say";
  const std::string data = Random().bytes(std::size_t{1} << 16);
  for (const lindqar::internal::CrcKernel& kernel : lindqar::internal::RunnableCrcKernels()) {
    lindqar::internal::ClearUpperHalves();
    static_cast<void>(kernel.run(0, reinterpret_cast<const unsigned char*>(data.data()), data.size()));
    EXPECT_FALSE(lindqar::test::UpperHalvesInUse().value_or(true)) << kernel.name;
  }
}
#endif

// The ways a text is checksummed: through the engine, which runs the short-text kernel it
// chose, and by each short-text kernel of this build that this processor runs, directly.
std::vector<std::pair<std::string, std::function<std::uint32_t(const unsigned char*)>>> TextChecksums(
    const CCrc32Dynamic& crc) {
  std::vector<std::pair<std::string, std::function<std::uint32_t(const unsigned char*)>>> ways;
  ways.emplace_back("StringCrc32", [&crc](const unsigned char* text) {
    unsigned long value = 0;
    EXPECT_EQ(crc.StringCrc32(reinterpret_cast<const char*>(text), value), 0ul);
    return static_cast<std::uint32_t>(value);
  });
  for (const lindqar::internal::ShortTextKernel& kernel : lindqar::internal::RunnableShortTextKernels())
    ways.emplace_back(kernel.name, [run = kernel.run](const unsigned char* text) { return run(text, &RestOfText); });
  return ways;
}

// Short texts may be searched and folded in whole 64-byte blocks: every start within a
// block, every length up to two blocks and more, with bytes around the text that must not
// count (zeros before it, non-zero bytes after its end).
TEST(Crc32Kernel, StringChecksumAtEveryPlaceInTheBlock) {
  Random rnd;
  SCOPED_TRACE("seed " + std::to_string(rnd.seed()));
  CCrc32Dynamic crc;
  crc.Init();
  struct alignas(64) Blocks {
    unsigned char bytes[8 * 64];
  };
  const auto blocks = std::make_unique<Blocks>();
  for (const auto& [name, checksum] : TextChecksums(crc)) {
    SCOPED_TRACE(name);
    for (std::size_t offset = 0; offset < 64; ++offset) {
      for (std::size_t length = 0; length <= 200; ++length) {
        const std::string around = rnd.bytes(sizeof blocks->bytes);
        std::copy(around.begin(), around.end(), blocks->bytes);
        const std::string text = rnd.bytes(length, true);
        std::copy(text.begin(), text.end(), blocks->bytes + offset);
        blocks->bytes[offset + length] = 0;
        for (std::size_t after = offset + length + 1; after < sizeof blocks->bytes; ++after)
          blocks->bytes[after] |= 1;  // never a zero: the end is the one zero byte placed above
        ASSERT_EQ(checksum(blocks->bytes + offset), Oracle(0, text)) << "offset " << offset << " length " << length;
      }
    }
  }
}

// Texts that start on the first byte of a page after an inaccessible one, and texts whose
// zero byte is the last byte before an inaccessible page: the checksum reads nothing there.
TEST(Crc32Kernel, StringChecksumReadsNoPageOutsideTheText) {
  Random rnd;
  SCOPED_TRACE("seed " + std::to_string(rnd.seed()));
  CCrc32Dynamic crc;
  crc.Init();
  const GuardedPages memory(2);
  ASSERT_NE(memory.begin(), nullptr);
  for (const auto& [name, checksum] : TextChecksums(crc)) {
    SCOPED_TRACE(name);
    for (std::size_t length = 0; length <= 300; ++length) {
      const std::string text = rnd.bytes(length, true);

      unsigned char* const first = memory.begin();
      std::copy(text.begin(), text.end(), first);
      first[length] = 0;
      ASSERT_EQ(checksum(first), Oracle(0, text)) << "text at the start of the memory, length " << length;

      unsigned char* const last = memory.end() - length - 1;
      std::copy(text.begin(), text.end(), last);
      last[length] = 0;
      ASSERT_EQ(checksum(last), Oracle(0, text)) << "text at the end of the memory, length " << length;
    }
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
