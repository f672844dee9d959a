// SPDX-License-Identifier: MIT
// Splitting a large delimited text: qevBreakString into a CStringList and into a
// CStringArray, against std::getline into a std::vector<std::string> over the same text in
// the same run. The text is 16 MiB of items of 16 to 24 characters (about 20) joined by ';'.
//
//   build/release/bench/split_bench --benchmark_counters_tabular=true
#include <lindqar/strings.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kTextBytes = std::size_t{16} << 20;

const std::string& Text() {
  static const std::string text = [] {
    std::string out;
    out.reserve(kTextBytes + 32);
    std::uint32_t state = 12345;  // a fixed linear congruential sequence: the same text every run
    auto next = [&state] { return state = state * 1103515245u + 12345u; };
    while (out.size() < kTextBytes) {
      const std::size_t length = 16 + (next() >> 16) % 9;
      for (std::size_t i = 0; i < length; ++i) out += static_cast<char>('a' + (next() >> 16) % 26);
      out += ';';
    }
    out.pop_back();
    return out;
  }();
  return text;
}

void Report(benchmark::State& state, std::size_t items) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(Text().size()));
  state.counters["items"] = static_cast<double>(items);
}

void BM_GetlineIntoVector(benchmark::State& state) {
  const std::string& text = Text();
  std::istringstream in(text);  // built once: the baseline pays no copy of the text
  std::size_t items = 0;
  for (auto _ : state) {
    in.clear();
    in.seekg(0);
    std::vector<std::string> out;
    std::string item;
    while (std::getline(in, item, ';')) out.push_back(item);
    items = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, items);
}

void BM_BreakStringIntoList(benchmark::State& state) {
  const std::string& text = Text();
  std::size_t items = 0;
  for (auto _ : state) {
    CStringList out;
    lindqar::qevBreakString(text.c_str(), ';', out);
    items = static_cast<std::size_t>(out.GetCount());
    benchmark::DoNotOptimize(out.GetHeadPosition());
  }
  Report(state, items);
}

void BM_BreakStringIntoArray(benchmark::State& state) {
  const std::string& text = Text();
  std::size_t items = 0;
  for (auto _ : state) {
    CStringArray out;
    lindqar::qevBreakString(text.c_str(), ';', out);
    items = static_cast<std::size_t>(out.GetSize());
    benchmark::DoNotOptimize(out.GetData());
  }
  Report(state, items);
}

BENCHMARK(BM_GetlineIntoVector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BreakStringIntoList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BreakStringIntoArray)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
