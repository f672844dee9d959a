// SPDX-License-Identifier: MIT
// CString::Format against snprintf into a std::string, 10^5 formats per iteration of a
// short line (a name, a number, a hexadecimal value and a fraction), into one string that
// is used again each time, with the ratio printed at the end of the run.
//
//   format_bench
#include <lindqar/platform.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/ratio_report.h"

namespace {

constexpr int kFormats = 100000;

void BM_CStringFormat(benchmark::State& state) {
  CString s;
  for (auto _ : state) {
    for (int i = 0; i < kFormats; ++i) {
      s.Format("%s:%d:%08x:%.2f", "entry", i, static_cast<unsigned>(i) * 2654435761u, i * 0.25);
      benchmark::DoNotOptimize(s.GetString());
    }
  }
}
BENCHMARK(BM_CStringFormat)->Unit(benchmark::kMillisecond);

// The peer: snprintf straight into the string's own storage, grown when the result does
// not fit (which it always does after the first format).
void BM_SnprintfString(benchmark::State& state) {
  std::string s;
  for (auto _ : state) {
    for (int i = 0; i < kFormats; ++i) {
      s.resize(s.capacity());
      const int n = std::snprintf(
          s.data(), s.size() + 1, "%s:%d:%08x:%.2f", "entry", i, static_cast<unsigned>(i) * 2654435761u, i * 0.25);
      if (n > static_cast<int>(s.size())) {
        s.resize(static_cast<std::size_t>(n));
        std::snprintf(
            s.data(), s.size() + 1, "%s:%d:%08x:%.2f", "entry", i, static_cast<unsigned>(i) * 2654435761u, i * 0.25);
      }
      s.resize(static_cast<std::size_t>(n));
      benchmark::DoNotOptimize(s.data());
    }
  }
}
BENCHMARK(BM_SnprintfString)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nRatios in this run (time: ours / peer's time):\n");
  reporter.PrintTimeRatio(
      "time CString::Format / snprintf into std::string, x1e5", "BM_CStringFormat", "BM_SnprintfString", "goal <= 1.2");
  benchmark::Shutdown();
  return 0;
}
