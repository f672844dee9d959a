// SPDX-License-Identifier: MIT
// File copy throughput: qevCopyFile against the system's own copy tools on one 256 MiB
// file, in the same run and on the same file system (the system's temporary directory).
// Goal: qevCopyFile at 0.8x of cp or better. Compare the bytes_per_second columns.
//
//   build/<dir>-rel/bench/copy_bench --benchmark_min_time=2s
#include <lindqar/paths.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFileSize = std::size_t{256} << 20;

// The source file, written once for all benchmarks and removed at exit.
class Source {
 public:
  Source() {
    dir_ = fs::temp_directory_path() / ("lindqar-copy-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
    source_ = (dir_ / "source.bin").string();
    destination_ = (dir_ / "destination.bin").string();
    std::mt19937_64 random(42);
    std::vector<std::uint64_t> block((1 << 20) / sizeof(std::uint64_t));
    std::ofstream out(source_, std::ios::binary);
    for (std::size_t written = 0; written < kFileSize; written += block.size() * sizeof(std::uint64_t)) {
      for (auto& word : block) word = random();
      out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
    }
  }
  ~Source() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const std::string& source() const { return source_; }
  const std::string& destination() const { return destination_; }

 private:
  fs::path dir_;
  std::string source_, destination_;
};

const Source& TheSource() {
  static const Source source;
  return source;
}

// Runs `copy` once per iteration; removing the previous copy is not timed.
template <class Copy>
void RunCopies(benchmark::State& state, Copy copy) {
  const Source& files = TheSource();
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ec;
    fs::remove(files.destination(), ec);
    state.ResumeTiming();
    if (!copy(files.source(), files.destination())) {
      state.SkipWithError("copy failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kFileSize));
}

void BM_QevCopyFile(benchmark::State& state) {
  RunCopies(state, [](const std::string& from, const std::string& to) {
    return lindqar::qevCopyFile(from.c_str(), to.c_str(), 0) == 1;
  });
}

void BM_StdFilesystemCopyFile(benchmark::State& state) {
  RunCopies(state, [](const std::string& from, const std::string& to) {
    std::error_code ec;
    return fs::copy_file(from, to, ec) && !ec;
  });
}

void BM_Cp(benchmark::State& state) {
  RunCopies(state, [](const std::string& from, const std::string& to) {
    const std::string command = "cp '" + from + "' '" + to + "'";
    return std::system(command.c_str()) == 0;
  });
}

BENCHMARK(BM_QevCopyFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StdFilesystemCopyFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Cp)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
