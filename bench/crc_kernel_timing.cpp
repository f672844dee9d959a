// SPDX-License-Identifier: MIT
// The CRC-32 kernels of this build, timed without Google Benchmark, so that the Windows
// builds (run under Wine) time theirs too: each kernel this processor runs, over 4 KiB and
// 1 MiB in the cache, as the best of several rounds, in GB/s and as a ratio of times to
// ISA-L's where the build has it.
//
//   crc_kernel_timing            one line per kernel and size
//
// Lines read "kernel <name> <bytes> <GB/s>", then "chosen <name>"; bench/crc_kernels_vs_isal.sh
// sets the Windows builds' figures against ISA-L's of the Linux build in one run.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/isal_peer.h"
#include "identity/crc32_kernel.h"

namespace {

// The best time of one run of `kernel` over `size` bytes, in seconds.
double BestTime(lindqar::internal::CrcKernelFunction kernel, const unsigned char* data, std::size_t size) {
  using Clock = std::chrono::steady_clock;
  const std::size_t runs = std::max<std::size_t>(1, (std::size_t{64} << 20) / size);
  volatile std::uint32_t sink = 0;
  double best = 1e9;
  for (int round = 0; round < 7; ++round) {
    const Clock::time_point start = Clock::now();
    std::uint32_t crc = 0;
    for (std::size_t r = 0; r < runs; ++r) crc = kernel(crc, data, size);
    const std::chrono::duration<double> took = Clock::now() - start;
    sink = sink ^ crc;
    best = std::min(best, took.count() / static_cast<double>(runs));
  }
  return best;
}

}  // namespace

int main() {
  constexpr std::size_t kLargest = std::size_t{1} << 20;
  std::vector<unsigned char> data(kLargest);
  std::mt19937 rnd(7);
  for (unsigned char& b : data) b = static_cast<unsigned char>(rnd());
  const std::size_t sizes[] = {4096, kLargest};
  std::map<std::string, std::map<std::size_t, double>> seconds;
  for (const lindqar::internal::CrcKernel& kernel : lindqar::bench::KernelsAndPeer()) {
    for (const std::size_t size : sizes) {
      const double t = BestTime(kernel.run, data.data(), size);
      seconds[kernel.name][size] = t;
      std::printf("kernel %-12s %8zu %7.2f\n", kernel.name, size, static_cast<double>(size) / t / 1e9);
    }
  }
  std::printf("chosen %s\n", lindqar::internal::ChosenCrcKernel().name);
  const auto isal = seconds.find("isa-l");
  if (isal != seconds.end()) {
    for (const auto& [name, bySize] : seconds) {
      for (const std::size_t size : sizes) {
        std::printf("ratio  %-12s %8zu %7.2fx the time of ISA-L\n",
                    name.c_str(),
                    size,
                    bySize.at(size) / isal->second.at(size));
      }
    }
  }
  return 0;
}
