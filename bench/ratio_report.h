// SPDX-License-Identifier: MIT
// The ratios a benchmark program prints after its run: a console reporter that keeps the
// time per iteration of every run, so that the program can set each of its figures
// against its peer's from the same run.
//
//   RatioReporter reporter;
//   benchmark::RunSpecifiedBenchmarks(&reporter);
//   reporter.PrintTimeRatio("qevSortStrings / std::sort, 10^6", "BM_Sort/1000000", "BM_StdSort/1000000", "<= 1.2");
//
// With --benchmark_repetitions=N each repetition of a benchmark is paired with the same
// repetition of its peer, and the line gives the median ratio with the smallest and the
// largest; a single run, or --benchmark_report_aggregates_only, gives one ratio (of the
// medians).
#ifndef LINDQAR_BENCH_RATIO_REPORT_H
#define LINDQAR_BENCH_RATIO_REPORT_H

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const double seconds = run.GetAdjustedRealTime() * Seconds(run.time_unit);
      if (run.run_type == Run::RT_Iteration) {
        seconds_[run.run_name.str()].push_back(seconds);
      } else if (run.aggregate_name == "median") {
        medians_[run.run_name.str()] = seconds;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Ours over the peer's time per iteration (below 1: ours is faster).
  void PrintTimeRatio(const char* what, const std::string& ours, const std::string& peer, const char* goal) const {
    PrintRatios(what, Ratios(ours, peer), goal);
  }

  // The peer's time over ours, that is our throughput over the peer's (above 1: ours is faster).
  void PrintSpeedRatio(const char* what, const std::string& ours, const std::string& peer, const char* goal) const {
    std::vector<double> ratios = Ratios(ours, peer);
    for (double& r : ratios) r = 1 / r;
    PrintRatios(what, ratios, goal);
  }

  // The growth exponent of a benchmark's time between two sizes: log(t2 / t1) / log(n2 / n1).
  void PrintExponent(const char* what, const std::string& small, const std::string& large, double sizeRatio) const {
    const std::vector<double> ratios = Ratios(large, small);
    if (ratios.empty()) return;
    std::printf("  %-78s %5.2f\n", what, std::log(Median(ratios)) / std::log(sizeRatio));
  }

 private:
  static double Seconds(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond: return 1e-9;
      case benchmark::kMicrosecond: return 1e-6;
      case benchmark::kMillisecond: return 1e-3;
      default: return 1;
    }
  }

  static double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }

  // One ratio per repetition that both benchmarks ran (the ratio of the medians when only
  // the aggregates were reported); empty when either did not run.
  std::vector<double> Ratios(const std::string& a, const std::string& b) const {
    std::vector<double> out;
    const auto p = medians_.find(a);
    const auto q = medians_.find(b);
    if (p != medians_.end() && q != medians_.end() && seconds_.count(a) == 0) {
      if (q->second > 0) out.push_back(p->second / q->second);
      return out;
    }
    const auto x = seconds_.find(a);
    const auto y = seconds_.find(b);
    if (x == seconds_.end() || y == seconds_.end()) return out;
    for (std::size_t k = 0; k < x->second.size() && k < y->second.size(); ++k) {
      if (y->second[k] > 0) out.push_back(x->second[k] / y->second[k]);
    }
    return out;
  }

  static void PrintRatios(const char* what, const std::vector<double>& ratios, const char* goal) {
    if (ratios.empty()) return;
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    if (ratios.size() == 1) {
      std::printf("  %-58s %6.2fx                 (%s)\n", what, ratios[0], goal);
    } else {
      std::printf("  %-58s %6.2fx  [%5.2f .. %5.2f]  (%s)\n", what, Median(ratios), *low, *high, goal);
    }
  }

  std::map<std::string, std::vector<double>> seconds_;
  std::map<std::string, double> medians_;
};

#endif  // LINDQAR_BENCH_RATIO_REPORT_H
