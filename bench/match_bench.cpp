// SPDX-License-Identifier: MIT
// Wildcard matching: the adversarial (*a)^n b family, and ordinary file-name patterns over
// 100,000 names beside the C library's fnmatch (flags 0) on the same data.
//
// Goals: (*a)^n b against a hundred "a" under 10 us for n = 5, 20, 50; the ordinary
// patterns within 2x of fnmatch.
#include <lindqar/strings.h>

#include <benchmark/benchmark.h>
#include <fnmatch.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::string StarAPattern(int n) {
  std::string pattern;
  for (int i = 0; i < n; ++i) pattern += "*a";
  return pattern + "b";
}

void BM_StarA(benchmark::State& state) {
  const std::string pattern = StarAPattern(static_cast<int>(state.range(0)));
  const std::string text(100, 'a');
  for (auto _ : state) {
    benchmark::DoNotOptimize(lindqar::qevStrMat(pattern.c_str(), text.c_str()));
  }
}
BENCHMARK(BM_StarA)->Arg(5)->Arg(20)->Arg(50)->Unit(benchmark::kNanosecond);

// 100,000 file-like names: some end in .txt, some are nets such as net_a7_clk.
const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    std::mt19937 rng(7);
    const char* stems[] = {"cell_", "net_", "U", "inst", "net_x", "lib/cell_", "top_"};
    const char* tails[] = {".txt", ".A", ".v", "_n7", ".txt2", ".log", ""};
    std::vector<std::string> out;
    out.reserve(100000);
    for (int i = 0; i < 100000; ++i) {
      std::string s = stems[rng() % 7];
      if (rng() % 4 == 0) {
        s = "net_";  // a net with a two-character code: net_a7_clk
        s += static_cast<char>('a' + rng() % 26);
        s += static_cast<char>('0' + rng() % 10);
        s += rng() % 2 == 0 ? "_" : "";
      }
      s += std::to_string(rng() % 5000);
      if (rng() % 3 == 0) s += "_" + std::string(1, static_cast<char>('a' + rng() % 26)) + "_clk";
      s += tails[rng() % 7];
      out.push_back(s);
    }
    return out;
  }();
  return names;
}

const char* const kPatterns[] = {"*.txt", "net_??_*"};

void BM_Ordinary_qevStrMat(benchmark::State& state) {
  const char* pattern = kPatterns[state.range(0)];
  const auto& names = Names();
  std::size_t hits = 0;
  for (auto _ : state) {
    for (const std::string& name : names) hits += static_cast<std::size_t>(lindqar::qevStrMat(pattern, name.c_str()));
    benchmark::DoNotOptimize(hits);
  }
  state.SetLabel(pattern);
  // The matches of one pass, so that both matchers can be seen to agree.
  state.counters["matches"] = static_cast<double>(hits / state.iterations());
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
}
BENCHMARK(BM_Ordinary_qevStrMat)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Ordinary_fnmatch(benchmark::State& state) {
  const char* pattern = kPatterns[state.range(0)];
  const auto& names = Names();
  std::size_t hits = 0;
  for (auto _ : state) {
    for (const std::string& name : names) hits += fnmatch(pattern, name.c_str(), 0) == 0 ? 1 : 0;
    benchmark::DoNotOptimize(hits);
  }
  state.SetLabel(pattern);
  // The matches of one pass, so that both matchers can be seen to agree.
  state.counters["matches"] = static_cast<double>(hits / state.iterations());
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
}
BENCHMARK(BM_Ordinary_fnmatch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
