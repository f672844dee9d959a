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
// Then the shapes of long shared beginnings and of ties, at 10^4, 10^5 and 10^6 texts,
// against std::sort with strcmp (strcasecmp for the sorts that ignore case), with the growth
// from 10^4 to 10^6 of both: long texts (200 B to 2 KB, cut from 16 long words, some with a
// capital deep inside; goal within 1.0x), 10% case variants, numbers with leading zeros
// (a007b, a7b, a0007B), one word in every mix of case, and words of a, A and b (ties nested
// in ties); goal within 1.2x, growing as the peer does.
//
//   sort_bench --benchmark_repetitions=5   medians, with the spread of the ratios
#include <lindqar/strings.h>

#include <benchmark/benchmark.h>

#include <strings.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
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

// Long texts of 200 bytes to 2 KB: a prefix of one of 16 long random words, so that texts
// share long beginnings, then 12 random letters; half of them with one letter in upper case
// deep inside the shared part.
std::vector<std::string> LongTexts(std::size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::string> bases(16, std::string(2000, 'a'));
  for (std::string& base : bases) {
    for (char& c : base) c = static_cast<char>('a' + rng() % 26);
  }
  std::vector<std::string> texts(count);
  for (std::string& s : texts) {
    const std::size_t length = 200 + rng() % 1800;
    s = bases[rng() % bases.size()].substr(0, length - 12);
    if (rng() % 2 == 0) {
      char& c = s[s.size() / 2 + rng() % (s.size() / 2)];
      c = static_cast<char>(c - 'a' + 'A');
    }
    for (int k = 0; k < 12; ++k) s += static_cast<char>('a' + rng() % 26);
  }
  return texts;
}

// Numbers written with and without leading zeros, then a letter in either case (a007b,
// a7b, a0007B): equal numbers tie in natural order, and b and B tie ignoring case.
std::vector<std::string> LeadingZeros(std::size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::string> texts(count);
  for (std::string& s : texts) {
    s = "a" + std::string(rng() % 4, '0') + std::to_string(1 + rng() % (count / 4 + 1)) + (rng() % 2 == 0 ? "b" : "B");
  }
  return texts;
}

// One word in every mix of case (sOrTiNgTeXtS): all texts are equal ignoring case, and all
// tie with each other in natural order.
std::vector<std::string> FoldedEqual(std::size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  const std::string word = "sortingtexts";
  std::vector<std::string> texts(count, word);
  for (std::string& s : texts) {
    for (char& c : s) {
      if (rng() % 2 == 0) c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return texts;
}

// Texts of 4 to 12 letters of a, A and b: ties nested in ties, in every order.
std::vector<std::string> NestedCase(std::size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::string> texts(count);
  for (std::string& s : texts) {
    s.resize(4 + rng() % 9);
    for (char& c : s) c = "aAb"[rng() % 3];
  }
  return texts;
}

// The sets, by the benchmarks' second argument.
enum Set {
  kDistinct = 0,
  kCaseVariants = 1,
  kMixedCase = 2,
  kLongTexts = 3,
  kLeadingZeros = 4,
  kFoldedEqual = 5,
  kNestedCase = 6,
};

const std::vector<std::string>& Names(std::size_t count, long set) {
  static std::map<std::pair<std::size_t, long>, std::vector<std::string>> cache;
  std::vector<std::string>& names = cache[{count, set}];
  if (names.empty()) {
    switch (set) {
      case kCaseVariants: names = NamesWithCaseTies(count, 5); break;
      case kMixedCase: names = MixedCaseWords(count, 7); break;
      case kLongTexts: names = LongTexts(count, 11); break;
      case kLeadingZeros: names = LeadingZeros(count, 13); break;
      case kFoldedEqual: names = FoldedEqual(count, 17); break;
      case kNestedCase: names = NestedCase(count, 19); break;
      default: names = DistinctNames(count, 3); break;
    }
  }
  return names;
}

// The issue-style shapes at the sizes their ratios and growth exponents need.
void ShapeArgs(benchmark::internal::Benchmark* b, std::initializer_list<int> sets) {
  for (const int set : sets) {
    for (const int n : {10000, 100000, 1000000}) b->Args({n, set});
  }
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
    ->Apply([](benchmark::internal::Benchmark* b) {
      ShapeArgs(b, {kLongTexts, kLeadingZeros, kFoldedEqual, kNestedCase});
    })
    ->Unit(benchmark::kMillisecond);

// The peer of the sorts that ignore case.
void BM_StdSort_strcasecmp(benchmark::State& state) {
  const std::vector<std::string>& names = Names(static_cast<std::size_t>(state.range(0)), state.range(1));
  std::vector<std::string> work;
  for (auto _ : state) {
    state.PauseTiming();
    work = names;
    state.ResumeTiming();
    std::sort(work.begin(), work.end(), [](const std::string& a, const std::string& b) {
      return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    benchmark::DoNotOptimize(work.data());
  }
}
BENCHMARK(BM_StdSort_strcasecmp)
    ->Apply([](benchmark::internal::Benchmark* b) {
      ShapeArgs(b, {kCaseVariants, kLongTexts, kLeadingZeros, kFoldedEqual, kNestedCase});
    })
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
    ->Apply([](benchmark::internal::Benchmark* b) {
      ShapeArgs(b, {kLongTexts, kLeadingZeros, kFoldedEqual, kNestedCase});
    })
    ->Unit(benchmark::kMillisecond);

void BM_qevAlphaSortStrings_descending(benchmark::State& state) {
  RunListSort(state, [](CStringList& list) { lindqar::qevAlphaSortStrings(&list, 0); });
}
BENCHMARK(BM_qevAlphaSortStrings_descending)
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Args({10000, 2})
    ->Args({100000, 2})
    ->Apply([](benchmark::internal::Benchmark* b) {
      ShapeArgs(b, {kLongTexts, kFoldedEqual, kNestedCase});
    })
    ->Unit(benchmark::kMillisecond);

void BM_qevSortStrings_caseSensitive(benchmark::State& state) {
  RunListSort(state, [](CStringList& list) { lindqar::qevSortStrings(&list, 1); });
}
BENCHMARK(BM_qevSortStrings_caseSensitive)
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({10000, 1})
    ->Apply([](benchmark::internal::Benchmark* b) {
      ShapeArgs(b, {kLongTexts, kNestedCase});
    })
    ->Unit(benchmark::kMillisecond);

void BM_qevSortStrings_ignoringCase(benchmark::State& state) {
  RunListSort(state, [](CStringList& list) { lindqar::qevSortStrings(&list, 0); });
}
BENCHMARK(BM_qevSortStrings_ignoringCase)
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({10000, 0})
    ->Apply([](benchmark::internal::Benchmark* b) {
      ShapeArgs(b, {kCaseVariants, kLongTexts, kLeadingZeros, kFoldedEqual, kNestedCase});
    })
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
BENCHMARK(BM_qevQuickSortStrings)
    ->Args({100000, 0})
    ->Apply([](benchmark::internal::Benchmark* b) {
      ShapeArgs(b, {kLongTexts, kNestedCase});
    })
    ->Unit(benchmark::kMillisecond);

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
  // The shapes of long shared prefixes and of ties: ours against std::sort with strcmp, or
  // with strcasecmp for the sorts that ignore case, at each size, and the growth from 10^4
  // to 10^6 of both.
  struct Shape {
    const char* what;
    const char* ours;
    int set;
    const char* peer;
  };
  const Shape shapes[] = {
      {"long texts, qevSortStrings(0)", "BM_qevSortStrings_ignoringCase", kLongTexts, "BM_StdSort_strcasecmp"},
      {"long texts, qevSortStrings(1)", "BM_qevSortStrings_caseSensitive", kLongTexts, "BM_StdSort_strcmp"},
      {"long texts, qevAlphaSortStrings(1)", "BM_qevAlphaSortStrings_list", kLongTexts, "BM_StdSort_strcmp"},
      {"long texts, qevAlphaSortStrings(0)", "BM_qevAlphaSortStrings_descending", kLongTexts, "BM_StdSort_strcmp"},
      {"long texts, qevQuickSortStrings", "BM_qevQuickSortStrings", kLongTexts, "BM_StdSort_strcmp"},
      {"10% case variants, qevSortStrings(0)",
       "BM_qevSortStrings_ignoringCase",
       kCaseVariants,
       "BM_StdSort_strcasecmp"},
      {"leading zeros, qevSortStrings(0)", "BM_qevSortStrings_ignoringCase", kLeadingZeros, "BM_StdSort_strcasecmp"},
      {"leading zeros, qevAlphaSortStrings(1)", "BM_qevAlphaSortStrings_list", kLeadingZeros, "BM_StdSort_strcmp"},
      {"all equal ignoring case, qevSortStrings(0)",
       "BM_qevSortStrings_ignoringCase",
       kFoldedEqual,
       "BM_StdSort_strcasecmp"},
      {"all equal ignoring case, qevAlphaSortStrings(1)",
       "BM_qevAlphaSortStrings_list",
       kFoldedEqual,
       "BM_StdSort_strcmp"},
      {"all equal ignoring case, qevAlphaSortStrings(0)",
       "BM_qevAlphaSortStrings_descending",
       kFoldedEqual,
       "BM_StdSort_strcmp"},
      {"nested case ties, qevSortStrings(1)", "BM_qevSortStrings_caseSensitive", kNestedCase, "BM_StdSort_strcmp"},
      {"nested case ties, qevSortStrings(0)", "BM_qevSortStrings_ignoringCase", kNestedCase, "BM_StdSort_strcasecmp"},
      {"nested case ties, qevAlphaSortStrings(1)", "BM_qevAlphaSortStrings_list", kNestedCase, "BM_StdSort_strcmp"},
      {"nested case ties, qevAlphaSortStrings(0)",
       "BM_qevAlphaSortStrings_descending",
       kNestedCase,
       "BM_StdSort_strcmp"},
      {"nested case ties, qevQuickSortStrings", "BM_qevQuickSortStrings", kNestedCase, "BM_StdSort_strcmp"},
  };
  std::printf("\nShapes (ours / the peer; goal <= 1.0 for long texts, <= 1.2 for ties):\n");
  for (const Shape& shape : shapes) {
    for (const char* n : {"10000", "100000", "1000000"}) {
      const std::string what = std::string(shape.what) + ", " + n;
      reporter.PrintTimeRatio(what.c_str(), shape.ours + args(n, shape.set), shape.peer + args(n, shape.set), "");
    }
    const std::string ours = std::string("  growth 10^4 to 10^6, ours");
    reporter.PrintExponent(
        ours.c_str(), shape.ours + args("10000", shape.set), shape.ours + args("1000000", shape.set), 100);
    reporter.PrintExponent("  growth 10^4 to 10^6, peer",
                           shape.peer + args("10000", shape.set),
                           shape.peer + args("1000000", shape.set),
                           100);
  }
  benchmark::Shutdown();
  return 0;
}
