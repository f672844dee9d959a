// SPDX-License-Identifier: MIT
// CRC-32 through every entry point, against zlib's crc32: the library's raw register after
// bytes d from start value v is ~crc32(~v, d). Start values come from the input (with the
// bits above 32 set where long is wider, which must not count), and so do the bytes of the
// texts and of two files, whose headers the file checksum leaves out by its rule.
//
// Input: a start value (four bytes), a byte placing a cut, then the bytes.
#include <lindqar/identity.h>

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "identity/crc32_kernel.h"
#include "identity/crc32_portable.h"

namespace {

using lindqar::fuzz::Require;

std::uint32_t Zlib(std::uint32_t start, const std::string& bytes) {
  const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
  return ~static_cast<std::uint32_t>(crc32(~start & 0xFFFFFFFFul, data, static_cast<uInt>(bytes.size())));
}

// The file checksum's header rule: counting starts after the first line feed of the first
// 4096 bytes that is not their last byte and is not followed by "#"; else at 0.
std::string Body(const std::string& file) {
  const std::size_t block = std::min<std::size_t>(file.size(), 4096);
  for (std::size_t i = 0; i + 1 < block; ++i) {
    if (file[i] == '\n' && file[i + 1] != '#') return file.substr(i + 1);
  }
  return file;
}

// The engine's byte step, which the class keeps for those derived from it.
class Stepper : public lindqar::CCrc32Dynamic {
 public:
  unsigned long Steps(unsigned long value, const std::string& bytes) const {
    for (const char c : bytes) CalcCrc32(static_cast<unsigned char>(c), value);
    return value;
  }
};

// The two files of this process (a random number tells them from those of the other jobs
// of a parallel run), written afresh for each input and removed at its end.
struct Files {
  std::string paths[2];
  Files() {
    const std::string base = "/tmp/lindqar-crc32-fuzz-" + std::to_string(std::random_device{}());
    for (int i = 0; i < 2; ++i) paths[i] = base + "-" + std::to_string(i);
  }
  ~Files() {
    for (const std::string& path : paths) std::remove(path.c_str());
  }
};

std::string WriteFile(int which, const std::string& bytes) {
  static const Files files;
  const std::string& path = files.paths[which];
  std::FILE* file = std::fopen(path.c_str(), "wb");
  Require(file != nullptr, "a temporary file can be written");
  if (!bytes.empty()) Require(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size(), "written whole");
  std::fclose(file);
  return path;
}

// A start value with bits above the 32 the register has, where long has them.
unsigned long Widened(std::uint32_t value, std::uint32_t noise) {
  unsigned long wide = value;
  if (sizeof(unsigned long) > 4) wide |= static_cast<unsigned long>(noise | 1u) << 16 << 16;
  return wide;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lindqar::fuzz::Input input(data, size);
  const std::uint32_t start = input.word();
  const std::uint8_t cutByte = input.byte();
  const std::string bytes(reinterpret_cast<const char*>(data) + std::min<std::size_t>(size, 5),
                          size - std::min<std::size_t>(size, 5));
  const std::size_t cut = bytes.empty() ? 0 : cutByte % (bytes.size() + 1);
  const auto* raw = reinterpret_cast<const unsigned char*>(bytes.data());

  // The kernels, in one run and cut in two.
  const std::uint32_t expected = Zlib(start, bytes);
  Require(lindqar::internal::Crc32Portable(start, raw, bytes.size()) == expected, "portable kernel");
  static const std::vector<lindqar::internal::CrcKernel> kernels = lindqar::internal::RunnableCrcKernels();
  for (const lindqar::internal::CrcKernel& kernel : kernels) {
    Require(kernel.run(start, raw, bytes.size()) == expected, kernel.name);
    Require(kernel.run(kernel.run(start, raw, cut), raw + cut, bytes.size() - cut) == expected, kernel.name);
  }
  Require(lindqar::internal::Crc32Update(start, raw, bytes.size()) == expected, "bulk kernel");
  Require(lindqar::internal::Crc32Update(
              lindqar::internal::Crc32Update(start, raw, cut), raw + cut, bytes.size() - cut) == expected,
          "bulk kernel in two runs");

  // The byte step of the engine, with a table and without.
  Stepper stepper;
  Require(stepper.Steps(start, bytes) == start, "no table, no step");
  stepper.Init();
  // Each step reads the low 32 bits and stores a 32-bit value; no byte, no store.
  const unsigned long stepped = stepper.Steps(Widened(start, start), bytes);
  Require(stepped == (bytes.empty() ? Widened(start, start) : expected), "CalcCrc32");

  // Texts: from 0 whatever the running value held, up to the first zero byte.
  lindqar::CCrc32Dynamic engine;
  const std::string text = bytes.substr(0, bytes.find('\0'));
  unsigned long value = Widened(start, ~start);
  Require(engine.StringCrc32(text.c_str(), value) == lindqar::kCrcDataError && value == 0, "no table, 23");
  engine.Init();
  value = Widened(start, ~start);
  Require(engine.StringCrc32(text.c_str(), value) == 0 && value == Zlib(0, text), "StringCrc32");
  const lindqar::CCrc32Dynamic copy = engine;
  Require(copy.StringCrc32(text.c_str(), value) == 0 && value == Zlib(0, text), "a copy shares the table");

  // Files: the running value goes on over each body.
  const std::string first = bytes.substr(0, cut);
  const std::string second = bytes.substr(cut);
  const std::string firstPath = WriteFile(0, first);
  const std::string secondPath = WriteFile(1, second);
  const unsigned long before = Widened(start, start * 7u);
  value = before;
  // An empty file stores nothing back.
  Require(engine.FileCrc32Win32(firstPath.c_str(), value) == 0 &&
              value == (first.empty() ? before : Zlib(start, Body(first))),
          "FileCrc32Win32");
  CStringList files;
  files.AddTail(firstPath.c_str());
  files.AddTail(secondPath.c_str());
  const std::uint32_t both = Zlib(Zlib(0, Body(first)), Body(second));
  Require(lindqar::qevCheckSum(files) == both, "qevCheckSum");
  lindqar::CCrc32Dynamic none;
  value = Widened(start, start);
  Require(none.FileCrc32Win32(firstPath.c_str(), value) == lindqar::kCrcDataError && value == Widened(start, start),
          "no table: 23, nothing read");
  return 0;
}
