// SPDX-License-Identifier: MIT
// Sorting and natural comparison beside std::sort with strcmp on the same names, with the
// ratios of the goals printed at the end of the run (ours / std::sort's time):
//  - qevSortStrings of 10^6 names: case-sensitive within 1.2x, ignoring case within 1.6x;
//  - qevAlphaSortStrings of 10^6 distinct names: within 1.6x;
//  - qevAlphaSortStrings of 10^5 distinct file-like names: within 3x;
//  - qevSortStrings (case-sensitive) and qevQuickSortStrings of 10^5 names: within 1.5x;
//  - std::sort of 10^6 names with CompareAlphaStrings: within 2.5x, with no allocation
//    during the sort (the "allocations" counter);
//  - qevAlphaSortStrings on the two tie-rich sets below, at 10^4 and 10^5 texts, both
//    directions: within 5x of std::sort of the same texts, and growing as n log n (the
//    time from 10^4 to 10^5 as 10^x: x near 1.1, not 2).
// The growth exponents of the list sorts from 10^5 to 10^6 distinct names follow (std::sort's
// own is about 1.1). The tie-rich sets: names of which 10% are case variants of others, and
// distinct words half of which start with a capital (any two that start with the same
// letter in different case tie in natural order). There the list sorts ignoring case and
// in natural order leave tied texts in their exchange sort's order.
//
//   sort_bench --benchmark_repetitions=5   medians, with the spread of the ratios
#include <lindqar/strings.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <random>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "bench/ratio_report.h"

// Counts every allocation of the process, the library's included, so that a benchmark can
// show that comparing allocates nothing.
namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

// Out of line, so that the compiler does not pair these malloc/free calls with new/delete.
__attribute__((noinline)) void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Distinct file-like names such as cell_12_n7, U1023.A, net_a7_clk, io_pad17.v: numbers
// without leading zeros and letters of one case per position, so no two of them tie in
// natural order. Shuffled.
std::vector<std::string> DistinctNames(std::size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::unordered_set<std::string> seen;
  std::vector<std::string> names;
  names.reserve(count);
  while (names.size() < count) {
    std::string s;
    switch (rng() % 4) {
      case 0: s = "cell_" + std::to_string(1 + rng() % 5000) + "_n" + std::to_string(1 + rng() % 999); break;
      case 1:
        s = "U" + std::to_string(1 + rng() % 200000) + "." + std::string(1, static_cast<char>('A' + rng() % 6));
        break;
      case 2:
        s = "net_" + std::string(1, static_cast<char>('a' + rng() % 26)) + std::to_string(1 + rng() % 99) + "_" +
            (rng() % 2 == 0 ? "clk" : "data" + std::to_string(1 + rng() % 64));
        break;
      default: s = "io_pad" + std::to_string(1 + rng() % 100000) + (rng() % 2 == 0 ? ".v" : ".lib"); break;
    }
    if (seen.insert(s).second) names.push_back(s);
  }
  return names;
}

// As DistinctNames, with a tenth of the names replaced by a case variant of another name
// (cell_12_n7 beside Cell_12_n7).
std::vector<std::string> NamesWithCaseTies(std::size_t count, unsigned seed) {
  std::vector<std::string> names = DistinctNames(count, seed);
  std::mt19937 rng(seed + 1);
  for (std::size_t k = 0; k < count / 10; ++k) {
    std::string variant = names[rng() % count];
    for (char& c : variant) {
      if (c >= 'a' && c <= 'z' && rng() % 2 == 0) c = static_cast<char>(c - 'a' + 'A');
      else if (c >= 'A' && c <= 'Z' && rng() % 2 == 0) c = static_cast<char>(c - 'A' + 'a');
    }
    names[rng() % count] = variant;
  }
  return names;
}

// Distinct words of 4 to 10 lower-case letters, half of them with a capital first letter
// (apple, Berry, bison, Acorn): every capitalised word ties in natural order with every
// word of the other case that starts with the same letter.
std::vector<std::string> MixedCaseWords(std::size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::unordered_set<std::string> seen;
  std::vector<std::string> words;
  words.reserve(count);
  while (words.size() < count) {
    std::string s(4 + rng() % 7, 'a');
    for (char& c : s) c = static_cast<char>('a' + rng() % 26);
    if (rng() % 2 == 0) s[0] = static_cast<char>(s[0] - 'a' + 'A');
    if (seen.insert(s).second) words.push_back(s);
  }
  return words;
}

// The sets, by the benchmarks' second argument.
enum Set { kDistinct = 0, kCaseVariants = 1, kMixedCase = 2 };

const std::vector<std::string>& Names(std::size_t count, long set) {
  static std::map<std::pair<std::size_t, long>, std::vector<std::string>> cache;
  std::vector<std::string>& names = cache[{count, set}];
  if (names.empty()) {
    names = set == kCaseVariants ? NamesWithCaseTies(count, 5)
            : set == kMixedCase  ? MixedCaseWords(count, 7)
                                 : DistinctNames(count, 3);
  }
  return names;
}

void Fill(CStringList& list, const std::vector<std::string>& names) {
  list.RemoveAll();
  for (const std::string& s : names) list.AddTail(s.c_str());
}

void BM_StdSort_strcmp(benchmark::State& state) {
  const std::vector<std::string>& names = Names(static_cast<std::size_t>(state.range(0)), state.range(1));
  std::vector<std::string> work;
  for (auto _ : state) {
    state.PauseTiming();
    work = names;
    state.ResumeTiming();
    std::sort(work.begin(), work.end(), [](const std::string& a, const std::string& b) {
      return std::strcmp(a.c_str(), b.c_str()) < 0;
    });
    benchmark::DoNotOptimize(work.data());
  }
}
BENCHMARK(BM_StdSort_strcmp)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({100000, 2})
    ->Args({1000000, 0})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({10000, 2})
    ->Unit(benchmark::kMillisecond);

template <class SortList>
void RunListSort(benchmark::State& state, SortList sortList) {
  const std::vector<std::string>& names = Names(static_cast<std::size_t>(state.range(0)), state.range(1));
  CStringList list;
  for (auto _ : state) {
    state.PauseTiming();
    Fill(list, names);
    state.ResumeTiming();
    sortList(list);
    benchmark::DoNotOptimize(list.GetHeadPosition());
  }
}

void BM_qevAlphaSortStrings_list(benchmark::State& state) {
  RunListSort(state, [](CStringList& list) { lindqar::qevAlphaSortStrings(&list, 1); });
}
BENCHMARK(BM_qevAlphaSortStrings_list)
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Args({10000, 2})
    ->Args({100000, 2})
    ->Unit(benchmark::kMillisecond);

void BM_qevAlphaSortStrings_descending(benchmark::State& state) {
  RunListSort(state, [](CStringList& list) { lindqar::qevAlphaSortStrings(&list, 0); });
}
BENCHMARK(BM_qevAlphaSortStrings_descending)
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Args({10000, 2})
    ->Args({100000, 2})
    ->Unit(benchmark::kMillisecond);

void BM_qevSortStrings_caseSensitive(benchmark::State& state) {
  RunListSort(state, [](CStringList& list) { lindqar::qevSortStrings(&list, 1); });
}
BENCHMARK(BM_qevSortStrings_caseSensitive)
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_qevSortStrings_ignoringCase(benchmark::State& state) {
  RunListSort(state, [](CStringList& list) { lindqar::qevSortStrings(&list, 0); });
}
BENCHMARK(BM_qevSortStrings_ignoringCase)
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({100000, 1})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_qevQuickSortStrings(benchmark::State& state) {
  const std::vector<std::string>& names = Names(static_cast<std::size_t>(state.range(0)), state.range(1));
  CStringArray array;
  for (auto _ : state) {
    state.PauseTiming();
    array.RemoveAll();
    for (const std::string& s : names) array.Add(s.c_str());
    state.ResumeTiming();
    lindqar::qevQuickSortStrings(array, static_cast<int>(array.GetSize()) - 1);
    benchmark::DoNotOptimize(array.GetData());
  }
}
BENCHMARK(BM_qevQuickSortStrings)->Args({100000, 0})->Unit(benchmark::kMillisecond);

void BM_StdSort_CompareAlphaStrings(benchmark::State& state) {
  const std::vector<std::string>& names = Names(static_cast<std::size_t>(state.range(0)), state.range(1));
  std::vector<std::string> work;
  long long allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    work = names;
    const long long before = g_allocations.load();
    state.ResumeTiming();
    std::sort(work.begin(), work.end(), [](const std::string& a, const std::string& b) {
      return lindqar::CompareAlphaStrings(b, a);
    });
    state.PauseTiming();
    allocations += g_allocations.load() - before;
    state.ResumeTiming();
    benchmark::DoNotOptimize(work.data());
  }
  state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_StdSort_CompareAlphaStrings)->Args({1000000, 0})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nRatios in this run (time: ours / std::sort with strcmp of the same texts):\n");
  const auto args = [](const char* n, int set) { return std::string("/") + n + "/" + std::to_string(set); };
  const auto ratio = [&](const char* what, const char* ours, const std::string& at, const char* goal) {
    reporter.PrintTimeRatio(what, ours + at, "BM_StdSort_strcmp" + at, goal);
  };
  ratio("qevSortStrings case-sensitive, 10^6 names",
        "BM_qevSortStrings_caseSensitive",
        args("1000000", kDistinct),
        "goal <= 1.2");
  ratio("qevSortStrings ignoring case, 10^6 names",
        "BM_qevSortStrings_ignoringCase",
        args("1000000", kDistinct),
        "goal <= 1.6");
  ratio("qevAlphaSortStrings, 10^6 distinct names",
        "BM_qevAlphaSortStrings_list",
        args("1000000", kDistinct),
        "goal <= 1.6");
  ratio("qevAlphaSortStrings, 10^5 distinct names",
        "BM_qevAlphaSortStrings_list",
        args("100000", kDistinct),
        "goal <= 3");
  ratio("qevSortStrings case-sensitive, 10^5 names",
        "BM_qevSortStrings_caseSensitive",
        args("100000", kDistinct),
        "goal <= 1.5");
  ratio("qevQuickSortStrings, 10^5 names", "BM_qevQuickSortStrings", args("100000", kDistinct), "goal <= 1.5");
  ratio("std::sort with CompareAlphaStrings, 10^6 names",
        "BM_StdSort_CompareAlphaStrings",
        args("1000000", kDistinct),
        "goal <= 2.5");
  for (const char* n : {"10000", "100000"}) {
    for (const int set : {kCaseVariants, kMixedCase}) {
      const std::string kind = set == kCaseVariants ? "10% case variants" : "mixed-case words";
      const std::string up = std::string("qevAlphaSortStrings, ") + n + " " + kind;
      ratio(up.c_str(), "BM_qevAlphaSortStrings_list", args(n, set), "goal <= 5");
      const std::string down = std::string("  descending, ") + n + " " + kind;
      ratio(down.c_str(), "BM_qevAlphaSortStrings_descending", args(n, set), "goal <= 5");
    }
  }
  std::printf("Growth exponents:\n");
  for (const char* name : {"BM_StdSort_strcmp",
                           "BM_qevSortStrings_caseSensitive",
                           "BM_qevSortStrings_ignoringCase",
                           "BM_qevAlphaSortStrings_list"}) {
    const std::string what = std::string(name) + ", 10^5 to 10^6 distinct names";
    reporter.PrintExponent(what.c_str(), name + args("100000", kDistinct), name + args("1000000", kDistinct), 10);
  }
  for (const char* name : {"BM_qevAlphaSortStrings_list", "BM_qevAlphaSortStrings_descending"}) {
    for (const int set : {kCaseVariants, kMixedCase}) {
      const std::string what = std::string(name) + ", 10^4 to 10^5 " +
                               (set == kCaseVariants ? "case variants" : "mixed-case words") + " (goal near 1.1)";
      reporter.PrintExponent(what.c_str(), name + args("10000", set), name + args("100000", set), 10);
    }
  }
  benchmark::Shutdown();
  return 0;
}
