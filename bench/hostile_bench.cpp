// SPDX-License-Identifier: MIT
// Hostile inputs: the worst texts found so far for each function that walks a text, at
// 64 KiB, 256 KiB and 1 MiB. Each must grow linearly, the matcher as pattern length times
// text length (its patterns here are of a fixed length, so it too grows with the text):
// the time of one size over the time of the size before should stay near 4.
//
//   build/release/bench/hostile_bench --benchmark_filter=Resolve
//
// Goal: about 4 per quadrupling. A function whose copies of its text leave a cache level
// between two sizes (the hierarchical-name functions copy a 1 MiB name two or three times,
// past a core's 1 MiB second-level cache) may step higher once, and then grows by 4 again.
#include <lindqar/environment.h>
#include <lindqar/paths.h>
#include <lindqar/strings.h>

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <malloc.h>

namespace {

constexpr std::int64_t kSizes[] = {64 << 10, 256 << 10, 1 << 20};

void Sizes(benchmark::internal::Benchmark* b) {
  for (const std::int64_t size : kSizes) b->Arg(size);
  b->Unit(benchmark::kMillisecond);
}

std::string Repeat(const std::string& piece, std::size_t length) {
  std::string out;
  out.reserve(length + piece.size());
  while (out.size() < length) out += piece;
  out.resize(length);
  return out;
}

void Bytes(benchmark::State& state) { state.SetBytesProcessed(state.iterations() * state.range(0)); }

// ---- directory creation ------------------------------------------------------------------

// A regular file of the temporary directory, removed when the program ends. Every level of
// a path below it is missing, so qevCreatePath walks all of them up, then fails at the
// file without making anything.
const std::string& FileInTheWay() {
  static const struct File {
    std::string path;
    File() {
      path = (std::filesystem::temp_directory_path() / ("lindqar-hostile-" + std::to_string(std::random_device{}())))
                 .string();
      std::ofstream(path) << "in the way";
    }
    ~File() { std::remove(path.c_str()); }
  } file;
  return file.path;
}

void BM_CreatePath_LevelsBelowAFile(benchmark::State& state) {
  std::string path = FileInTheWay();
  path += Repeat("\\a", static_cast<std::size_t>(state.range(0)) - path.size());
  for (auto _ : state) benchmark::DoNotOptimize(lindqar::qevCreatePath(path));
  Bytes(state);
}
BENCHMARK(BM_CreatePath_LevelsBelowAFile)->Apply(Sizes);

// ---- path resolution ---------------------------------------------------------------------

// A value of 4000 "$", so that the environment holds a long entry and names up to that
// length are looked up.
void SetVariables() {
  ::setenv("LQH_DOLLARS", std::string(4000, '$').c_str(), 1);
  ::setenv("LQH_X", "x", 1);
}

void Resolve(benchmark::State& state, const std::string& text) {
  SetVariables();
  for (auto _ : state) benchmark::DoNotOptimize(lindqar::qevResolvePath2(text.c_str()));
  Bytes(state);
}

// Every "$" a reference whose end is the one backslash at the end.
void BM_Resolve_DollarsThenABackslash(benchmark::State& state) {
  Resolve(state, std::string(static_cast<std::size_t>(state.range(0)) - 1, '$') + "\\");
}
BENCHMARK(BM_Resolve_DollarsThenABackslash)->Apply(Sizes);

void BM_Resolve_BraceOpeningsThenAClose(benchmark::State& state) {
  Resolve(state, Repeat("{$", static_cast<std::size_t>(state.range(0)) - 1) + "}");
}
BENCHMARK(BM_Resolve_BraceOpeningsThenAClose)->Apply(Sizes);

void BM_Resolve_PercentSigns(benchmark::State& state) {
  Resolve(state, std::string(static_cast<std::size_t>(state.range(0)), '%'));
}
BENCHMARK(BM_Resolve_PercentSigns)->Apply(Sizes);

// 256 replacements a pass in a long text, each one shorter than its reference.
void BM_Resolve_ManyReplacements(benchmark::State& state) {
  Resolve(state, Repeat("%LQH_X%", static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_Resolve_ManyReplacements)->Apply(Sizes);

// The crafted value of the report, within the length bound: eight times 4000 "$" before
// one backslash (one size only: the bound keeps it at 32 KiB).
void BM_Resolve_CraftedValueWithinTheBound(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 8; ++i) text += "{$LQH_DOLLARS}";
  Resolve(state, text + "\\");
}
BENCHMARK(BM_Resolve_CraftedValueWithinTheBound)->Arg(32 << 10)->Unit(benchmark::kMillisecond);

// ---- wildcard matching -------------------------------------------------------------------

// A middle segment of 32 characters that nearly matches at every position of the text.
const std::string kNearSegment = "*" + std::string(31, 'a') + "b*";
const std::string kNearQuestion = "*?" + std::string(30, 'a') + "b*";

void BM_StrMat_NearMatchEverywhere(benchmark::State& state) {
  const std::string text(static_cast<std::size_t>(state.range(0)), 'a');
  for (auto _ : state) benchmark::DoNotOptimize(lindqar::qevStrMat(kNearSegment.c_str(), text.c_str()));
  Bytes(state);
}
BENCHMARK(BM_StrMat_NearMatchEverywhere)->Apply(Sizes);

void BM_StrMat_QuestionLedNearMatch(benchmark::State& state) {
  const std::string text(static_cast<std::size_t>(state.range(0)), 'a');
  for (auto _ : state) benchmark::DoNotOptimize(lindqar::qevStrMat(kNearQuestion.c_str(), text.c_str()));
  Bytes(state);
}
BENCHMARK(BM_StrMat_QuestionLedNearMatch)->Apply(Sizes);

// A pattern as long as the text: one "*a" per two characters, then a "b" that fails.
void BM_StrMat_StarsAsLongAsTheText(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  const std::string pattern = Repeat("*a", n) + "b";
  const std::string text(n, 'a');
  for (auto _ : state) benchmark::DoNotOptimize(lindqar::qevStrMat(pattern.c_str(), text.c_str()));
  Bytes(state);
}
BENCHMARK(BM_StrMat_StarsAsLongAsTheText)->Apply(Sizes);

void BM_StrCmp_NearMatchEverywhere(benchmark::State& state) {
  const std::string text(static_cast<std::size_t>(state.range(0)), 'a');
  for (auto _ : state) benchmark::DoNotOptimize(lindqar::qevStrCmp(kNearSegment.c_str(), text.c_str()));
  Bytes(state);
}
BENCHMARK(BM_StrCmp_NearMatchEverywhere)->Apply(Sizes);

// No star: the walk before the first "*" runs the whole text.
void BM_StrCmp_EqualTexts(benchmark::State& state) {
  const std::string text(static_cast<std::size_t>(state.range(0)), 'a');
  const std::string pattern = text.substr(0, text.size() - 1) + "?";
  for (auto _ : state) benchmark::DoNotOptimize(lindqar::qevStrCmp(pattern.c_str(), text.c_str()));
  Bytes(state);
}
BENCHMARK(BM_StrCmp_EqualTexts)->Apply(Sizes);

// ---- delimited lists ---------------------------------------------------------------------

// Every second character a delimiter: the most items a text gives.
void BM_BreakString_List(benchmark::State& state) {
  const std::string text = Repeat("a;", static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    CStringList out;
    lindqar::qevBreakString(text.c_str(), ';', out);
    benchmark::DoNotOptimize(out.GetCount());
  }
  Bytes(state);
}
BENCHMARK(BM_BreakString_List)->Apply(Sizes);

void BM_BreakString_QuotedArray(benchmark::State& state) {
  const std::string text = Repeat("'a;'b;", static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    CStringArray out;
    lindqar::qevBreakString(text.c_str(), ';', out, '\'');
    benchmark::DoNotOptimize(out.GetSize());
  }
  Bytes(state);
}
BENCHMARK(BM_BreakString_QuotedArray)->Apply(Sizes);

void BM_BreakString_DelimiterSet(benchmark::State& state) {
  const std::string text = Repeat("a;,", static_cast<std::size_t>(state.range(0)));
  CStringList set;
  set.AddTail(";");
  set.AddTail(",");
  for (auto _ : state) {
    CStringList out;
    lindqar::qevBreakString(text.c_str(), &set, out);
    benchmark::DoNotOptimize(out.GetCount());
  }
  Bytes(state);
}
BENCHMARK(BM_BreakString_DelimiterSet)->Apply(Sizes);

void BM_BreakString2_Array(benchmark::State& state) {
  const std::string text(static_cast<std::size_t>(state.range(0)), ';');
  for (auto _ : state) {
    CStringArray out;
    lindqar::qevBreakString2(text.c_str(), ';', out);
    benchmark::DoNotOptimize(out.GetSize());
  }
  Bytes(state);
}
BENCHMARK(BM_BreakString2_Array)->Apply(Sizes);

void BM_MakeString(benchmark::State& state) {
  CStringList items;
  lindqar::qevBreakString(Repeat("a;", static_cast<std::size_t>(state.range(0)) / 2).c_str(), ';', items);
  for (auto _ : state) {
    CString out;
    lindqar::qevMakeString(items, ';', out, '\'');
    benchmark::DoNotOptimize(out.GetLength());
  }
  Bytes(state);
}
BENCHMARK(BM_MakeString)->Apply(Sizes);

// The item removed is the last of many.
void BM_RemoveString_LastOfMany(benchmark::State& state) {
  const std::string text = Repeat("a;", static_cast<std::size_t>(state.range(0)) - 2) + "b";
  for (auto _ : state) {
    CString delimited(text.c_str());
    lindqar::qevRemoveString(delimited, ';', "b");
    benchmark::DoNotOptimize(delimited.GetLength());
  }
  Bytes(state);
}
BENCHMARK(BM_RemoveString_LastOfMany)->Apply(Sizes);

// An item of half the text that fails only at its last character, everywhere.
void BM_IsStringInList_PeriodicItem(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  const CString delimited(std::string(n, 'a').c_str());
  const std::string item = std::string(n / 2, 'a') + "b";
  for (auto _ : state) benchmark::DoNotOptimize(lindqar::qevIsStringInList(delimited, ';', item.c_str()));
  Bytes(state);
}
BENCHMARK(BM_IsStringInList_PeriodicItem)->Apply(Sizes);

void BM_AddStringUnique_PeriodicItem(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  const std::string text(n, 'a');
  const std::string item = std::string(n / 2, 'a') + "b";
  for (auto _ : state) {
    CString delimited(text.c_str());
    lindqar::qevAddStringUnique(delimited, ';', item.c_str());
    benchmark::DoNotOptimize(delimited.GetLength());
  }
  Bytes(state);
}
BENCHMARK(BM_AddStringUnique_PeriodicItem)->Apply(Sizes);

void BM_ConvertListFromPref(benchmark::State& state) {
  CStringList prefs;
  for (std::int64_t i = 0; i < state.range(0) / 4; ++i) prefs.AddTail("k;v");
  for (auto _ : state) {
    CStringList out;
    lindqar::qevConvertListFromPref(prefs, out, ';');
    benchmark::DoNotOptimize(out.GetCount());
  }
  Bytes(state);
}
BENCHMARK(BM_ConvertListFromPref)->Apply(Sizes);

// ---- hierarchical names ------------------------------------------------------------------

// Names of one-letter terms, and runs of delimiters at both ends.
std::string ManyTerms(std::int64_t size) { return Repeat("a/", static_cast<std::size_t>(size)); }
std::string DelimiterRuns(std::int64_t size) {
  const std::size_t run = static_cast<std::size_t>(size) / 2 - 2;
  return std::string(run, '/') + "a/b" + std::string(run, '/');
}

template <class Call>
void Hier(benchmark::State& state, const std::string& name, Call call) {
  for (auto _ : state) benchmark::DoNotOptimize(call(name.c_str()));
  Bytes(state);
}

const char kSlash = '/';

void BM_Hier_FirstTerm(benchmark::State& state) {
  Hier(state, DelimiterRuns(state.range(0)), [](const char* n) { return lindqar::qevFirstTerm(n, kSlash); });
}
BENCHMARK(BM_Hier_FirstTerm)->Apply(Sizes);

void BM_Hier_LastTerm(benchmark::State& state) {
  Hier(state, DelimiterRuns(state.range(0)), [](const char* n) { return lindqar::qevLastTerm(n, kSlash); });
}
BENCHMARK(BM_Hier_LastTerm)->Apply(Sizes);

void BM_Hier_MidTerms(benchmark::State& state) {
  Hier(state, ManyTerms(state.range(0)), [](const char* n) { return lindqar::qevMidTerms(n, kSlash); });
}
BENCHMARK(BM_Hier_MidTerms)->Apply(Sizes);

void BM_Hier_RemoveFirstTerm(benchmark::State& state) {
  Hier(state, DelimiterRuns(state.range(0)), [](const char* n) { return lindqar::qevRemoveFirstTerm(n, kSlash); });
}
BENCHMARK(BM_Hier_RemoveFirstTerm)->Apply(Sizes);

void BM_Hier_RemoveLastTerm(benchmark::State& state) {
  Hier(state, DelimiterRuns(state.range(0)), [](const char* n) { return lindqar::qevRemoveLastTerm(n, kSlash); });
}
BENCHMARK(BM_Hier_RemoveLastTerm)->Apply(Sizes);

void BM_Hier_ReplaceFirstTerm(benchmark::State& state) {
  const auto replace = [](const char* n) { return lindqar::qevReplaceFirstTerm(n, "X", kSlash); };
  Hier(state, DelimiterRuns(state.range(0)), replace);
}
BENCHMARK(BM_Hier_ReplaceFirstTerm)->Apply(Sizes);

void BM_Hier_ReplaceMidTerms(benchmark::State& state) {
  Hier(state, ManyTerms(state.range(0)), [](const char* n) { return lindqar::qevReplaceMidTerms(n, "M", kSlash); });
}
BENCHMARK(BM_Hier_ReplaceMidTerms)->Apply(Sizes);

void BM_Hier_ReplaceLastTerm(benchmark::State& state) {
  Hier(state, DelimiterRuns(state.range(0)), [](const char* n) { return lindqar::qevReplaceLastTerm(n, "Z", kSlash); });
}
BENCHMARK(BM_Hier_ReplaceLastTerm)->Apply(Sizes);

void BM_Hier_HierName(benchmark::State& state) {
  const std::string part = ManyTerms(state.range(0) / 3);
  Hier(state, part, [&part](const char* n) { return lindqar::qevHierName(n, part.c_str(), part.c_str(), kSlash); });
}
BENCHMARK(BM_Hier_HierName)->Apply(Sizes);

// ---- natural comparison ------------------------------------------------------------------

// Two long texts in the shapes that make a comparison look back or start afresh: one long
// digit run that differs at its end, zeros before digits, and runs of digits of equal
// value each followed by letters that differ only in case.
struct TextPair {
  std::string first, second;
};

TextPair NaturalPair(int shape, std::size_t n) {
  switch (shape) {
    case 0: return {std::string(n - 1, '7') + "1", std::string(n - 1, '7') + "2"};
    case 1: return {std::string(n - 1, '0') + "1", std::string(n / 2, '0') + "2"};
    default: return {Repeat("01a", n - 1) + "x", Repeat("1A", n - 1) + "y"};
  }
}

void BM_Natural_A(benchmark::State& state) {
  const TextPair pair = NaturalPair(static_cast<int>(state.range(1)), static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(lindqar::qevAlphaSortStrings(pair.first.c_str(), pair.second.c_str(), 1));
  }
  Bytes(state);
}

void BM_Natural_B(benchmark::State& state) {
  const TextPair pair = NaturalPair(static_cast<int>(state.range(1)), static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(lindqar::CompareAlphaStrings(pair.first, pair.second));
  Bytes(state);
}

void Shapes(benchmark::internal::Benchmark* b, int shapes) {
  for (int shape = 0; shape < shapes; ++shape) {
    for (const std::int64_t size : kSizes) b->Args({size, shape});
  }
  b->Unit(benchmark::kMillisecond);
}
// Comparison A decides at the first byte that differs: the third shape ends it at once.
BENCHMARK(BM_Natural_A)->Apply([](benchmark::internal::Benchmark* b) { Shapes(b, 2); });
BENCHMARK(BM_Natural_B)->Apply([](benchmark::internal::Benchmark* b) { Shapes(b, 3); });

}  // namespace

int main(int argc, char** argv) {
  // The splitting benchmarks build up to a million items (over 30 MiB) in each iteration.
  // By default the C library hands that memory back to the system when it is freed, and
  // the next iteration faults it in afresh: a cost of the system's paging that shows only
  // above some MiB (ten to fourteen times instead of four from 256 KiB to 1 MiB) and would
  // hide the functions' own growth. Here freed memory stays with the process.
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, INT_MAX);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
