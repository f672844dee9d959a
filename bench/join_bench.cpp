// SPDX-License-Identifier: MIT
// Joining 800,000 items of 16 to 24 characters (16 MiB with the delimiters): qevMakeString
// from a CStringArray and from a CStringList, against absl::StrJoin over a
// std::vector<std::string> of the same items (when Abseil is installed) and a join by `+=`
// without reserving.
//
//   join_bench                           the in-process benchmarks, then the fresh processes
//   join_bench --benchmark_filter=Array  the in-process array join only
//
// A join in a long-running process reuses memory the allocator already has; in a fresh
// process every page of the result is new and its first touch costs a page fault, so a
// join that copies its result as it grows pays for every copy. The second part therefore
// runs the program again for each measurement (--fresh WHAT: build the items, time one
// join, print the nanoseconds), alternating the joins, and prints min, median and max of
// each and the ratios of the medians to absl::StrJoin.
#include <lindqar/strings.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#if defined(LINDQAR_BENCH_HAVE_ABSL)
#include <absl/strings/str_join.h>
#endif

namespace {

constexpr std::size_t kItems = 800000;
constexpr int kFreshRuns = 7;

// The same items every run: a fixed linear congruential sequence.
const std::vector<std::string>& Items() {
  static const std::vector<std::string> items = [] {
    std::vector<std::string> out;
    out.reserve(kItems);
    std::uint32_t state = 12345;
    auto next = [&state] { return state = state * 1103515245u + 12345u; };
    while (out.size() < kItems) {
      std::string s(16 + (next() >> 16) % 9, ' ');
      for (char& c : s) c = static_cast<char>('a' + (next() >> 16) % 26);
      out.push_back(std::move(s));
    }
    return out;
  }();
  return items;
}

void FillArray(CStringArray& array) {
  for (const std::string& s : Items()) array.Add(s.c_str());
}

void FillList(CStringList& list) {
  for (const std::string& s : Items()) list.AddTail(s.c_str());
}

std::string PlusJoin(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& s : items) {
    if (!out.empty()) out += ';';
    out += s;
  }
  return out;
}

void Report(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

void BM_qevMakeString_Array(benchmark::State& state) {
  CStringArray array;
  FillArray(array);
  std::size_t bytes = 0;
  for (auto _ : state) {
    CString out;
    lindqar::qevMakeString(array, ';', out);
    bytes = static_cast<std::size_t>(out.GetLength());
    benchmark::DoNotOptimize(out.GetString());
  }
  Report(state, bytes);
}
BENCHMARK(BM_qevMakeString_Array)->Unit(benchmark::kMillisecond);

void BM_qevMakeString_List(benchmark::State& state) {
  CStringList list;
  FillList(list);
  std::size_t bytes = 0;
  for (auto _ : state) {
    CString out;
    lindqar::qevMakeString(list, ';', out);
    bytes = static_cast<std::size_t>(out.GetLength());
    benchmark::DoNotOptimize(out.GetString());
  }
  Report(state, bytes);
}
BENCHMARK(BM_qevMakeString_List)->Unit(benchmark::kMillisecond);

#if defined(LINDQAR_BENCH_HAVE_ABSL)
void BM_AbslStrJoin(benchmark::State& state) {
  const std::vector<std::string>& items = Items();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = absl::StrJoin(items, ";");
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, bytes);
}
BENCHMARK(BM_AbslStrJoin)->Unit(benchmark::kMillisecond);
#endif

void BM_PlusJoin(benchmark::State& state) {
  const std::vector<std::string>& items = Items();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = PlusJoin(items);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, bytes);
}
BENCHMARK(BM_PlusJoin)->Unit(benchmark::kMillisecond);

// ---- fresh processes ------------------------------------------------------------------

template <class Join>
long long TimeOnce(Join join) {
  const auto start = std::chrono::steady_clock::now();
  const std::size_t size = join();
  const auto stop = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(size);
  return std::chrono::duration_cast<std::chrono::nanoseconds>(stop - start).count();
}

// One join in this (fresh) process; prints its time in nanoseconds. The items are built
// first, outside the time.
int FreshJoin(const std::string& what) {
  long long ns = -1;
  if (what == "array") {
    CStringArray array;
    FillArray(array);
    CString out;
    ns = TimeOnce([&] {
      lindqar::qevMakeString(array, ';', out);
      return static_cast<std::size_t>(out.GetLength());
    });
  } else if (what == "list") {
    CStringList list;
    FillList(list);
    CString out;
    ns = TimeOnce([&] {
      lindqar::qevMakeString(list, ';', out);
      return static_cast<std::size_t>(out.GetLength());
    });
  } else if (what == "plus") {
    const std::vector<std::string>& items = Items();
    std::string out;
    ns = TimeOnce([&] {
      out = PlusJoin(items);
      return out.size();
    });
#if defined(LINDQAR_BENCH_HAVE_ABSL)
  } else if (what == "absl") {
    const std::vector<std::string>& items = Items();
    std::string out;
    ns = TimeOnce([&] {
      out = absl::StrJoin(items, ";");
      return out.size();
    });
#endif
  } else {
    return 1;
  }
  std::printf("%lld\n", ns);
  return 0;
}

long long RunFresh(const std::string& self, const std::string& what) {
  const std::string line = "'" + self + "' --fresh " + what;
  FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) return -1;
  long long ns = -1;
  if (std::fscanf(pipe, "%lld", &ns) != 1) ns = -1;
  return pclose(pipe) == 0 ? ns : -1;
}

void FreshProcesses(const std::string& self) {
  std::vector<std::string> joins = {"array", "list", "plus"};
#if defined(LINDQAR_BENCH_HAVE_ABSL)
  joins.push_back("absl");
#endif
  std::map<std::string, std::vector<long long>> times;
  for (int run = 0; run < kFreshRuns; ++run) {
    for (const std::string& what : joins) times[what].push_back(RunFresh(self, what));
  }
  std::printf("\nOne join in a fresh process, %d runs each (ms: min / median / max):\n", kFreshRuns);
  std::map<std::string, double> medians;
  for (const std::string& what : joins) {
    std::vector<long long>& t = times[what];
    std::sort(t.begin(), t.end());
    if (t.front() < 0) {
      std::printf("  %-8s failed\n", what.c_str());
      continue;
    }
    medians[what] = t[t.size() / 2] / 1e6;
    std::printf("  %-8s %7.2f / %7.2f / %7.2f\n", what.c_str(), t.front() / 1e6, medians[what], t.back() / 1e6);
  }
  if (medians.count("absl") == 0) {
    std::printf("  (Abseil not found at configure time: no ratios to absl::StrJoin)\n");
    return;
  }
  std::printf("Ratios of the medians to absl::StrJoin (goal <= 1.3):\n");
  for (const char* what : {"array", "list", "plus"}) {
    if (medians.count(what) != 0) std::printf("  %-8s %6.2fx\n", what, medians[what] / medians["absl"]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--fresh") == 0) return FreshJoin(argv[2]);

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  FreshProcesses(std::filesystem::read_symlink("/proc/self/exe").string());
  benchmark::Shutdown();
  return 0;
}
