// SPDX-License-Identifier: MIT
// Path resolution: an ordinary path with one reference of each form, beside values that
// refer back to themselves and would expand without end but for the bound (at most 256
// replacements a pass, no growth past 32767 characters).
//
// Goal: every self-referring case under 1 ms a call.
#include <lindqar/paths.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

void Set(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

void BM_Ordinary(benchmark::State& state) {
  Set("LQB_ROOT", "D:\\tools");
  for (auto _ : state) {
    benchmark::DoNotOptimize(lindqar::qevResolvePath2("{$LQB_ROOT}\\$LQB_ROOT\\%LQB_ROOT%\\bin"));
  }
}
BENCHMARK(BM_Ordinary)->Unit(benchmark::kMicrosecond);

// One character more per step: stopped by the replacement count.
void BM_SelfByOne(benchmark::State& state) {
  Set("LQB_SELF", "x%LQB_SELF%");
  for (auto _ : state) benchmark::DoNotOptimize(lindqar::qevResolvePath2("%LQB_SELF%"));
}
BENCHMARK(BM_SelfByOne)->Unit(benchmark::kMicrosecond);

// A long value that grows by itself: stopped by the length.
void BM_SelfWide(benchmark::State& state) {
  Set("LQB_WIDE", std::string(10000, 'w') + "%LQB_WIDE%");
  for (auto _ : state) benchmark::DoNotOptimize(lindqar::qevResolvePath2("%LQB_WIDE%"));
}
BENCHMARK(BM_SelfWide)->Unit(benchmark::kMicrosecond);

// Two variables that insert each other twice: the text doubles each round.
void BM_MutualDoubling(benchmark::State& state) {
  Set("LQB_PING", "a{$LQB_PONG}{$LQB_PONG}");
  Set("LQB_PONG", "b{$LQB_PING}{$LQB_PING}");
  for (auto _ : state) benchmark::DoNotOptimize(lindqar::qevResolvePath2("{$LQB_PING}"));
}
BENCHMARK(BM_MutualDoubling)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
