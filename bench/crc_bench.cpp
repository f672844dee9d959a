// SPDX-License-Identifier: MIT
// CRC-32 throughput: the engine's string and file checksums and the library's kernels (the
// bulk kernel of this build and the portable one, both internal) against zlib's crc32, the
// one-table byte loop the engine's step describes, strlen followed by ISA-L (or, in a build
// without ISA-L, by the bulk kernel), `cat` and `cksum`, with the ratios that matter
// printed at the end of the run.
//
//   crc_bench                          every benchmark, then the ratios
//   crc_bench --benchmark_filter=File  the file checksum only
//
// The file benchmarks use a 1 GiB file in the temporary directory (made at the start,
// read once to warm the page cache, removed at the end). The peak memory of a checksum
// is measured in a fresh process: the program runs itself with --rss-probe FILE, which
// checksums FILE and prints its peak resident set (VmHWM) in KiB.
#include <lindqar/identity.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/isal_peer.h"
#include "bench/ratio_report.h"
#include "identity/crc32_kernel.h"
#include "identity/crc32_portable.h"

#if defined(LINDQAR_BENCH_HAVE_ZLIB)
#include <zlib.h>
#endif

namespace {

namespace fs = std::filesystem;

using lindqar::bench::kHaveIsal;

constexpr std::size_t kBulkSize = 256u << 20;
constexpr std::size_t kFileSize = 1u << 30;

// Random bytes without a zero, ending in one: a text of kBulkSize characters.
const std::string& BulkText() {
  static const std::string text = [] {
    std::string s(kBulkSize, '\0');
    std::mt19937_64 rnd(7);
    for (std::size_t i = 0; i < kBulkSize; i += 8) {
      std::uint64_t w = rnd();
      for (std::size_t k = 0; k < 8; ++k, w >>= 8) s[i + k] = static_cast<char>(1 + (w & 0xFF) % 255);
    }
    return s;
  }();
  return text;
}

const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// The engine's step as one table look-up per byte, over a zero-terminated text: the plain
// loop the fast paths must never fall behind.
std::uint32_t ByteTableLoopBody(const char* text) {
  const auto& table = lindqar::internal::kCrcSliceTables.t[0];
  std::uint32_t crc = 0;
  for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    crc = (crc >> 8) ^ table[(crc ^ *p) & 0xFFu];
  }
  return crc;
}

// Called through a pointer, so that it pays for a call as the library's functions do.
std::uint32_t (*volatile ByteTableLoop)(const char*) = &ByteTableLoopBody;

lindqar::CCrc32Dynamic& Engine() {
  static lindqar::CCrc32Dynamic engine = [] {
    lindqar::CCrc32Dynamic e;
    e.Init();
    return e;
  }();
  return engine;
}

// ---- bulk: 256 MiB in memory --------------------------------------------------------

void BM_Bulk_StringCrc32(benchmark::State& state) {
  const std::string& text = BulkText();
  for (auto _ : state) {
    unsigned long value = 0;
    Engine().StringCrc32(text.c_str(), value);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBulkSize));
}
BENCHMARK(BM_Bulk_StringCrc32)->Unit(benchmark::kMillisecond);

void BM_Bulk_Kernel(benchmark::State& state) {
  const std::string& text = BulkText();
  for (auto _ : state) {
    benchmark::DoNotOptimize(lindqar::internal::Crc32Update(0, Bytes(text), kBulkSize));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBulkSize));
}
BENCHMARK(BM_Bulk_Kernel)->Unit(benchmark::kMillisecond);

void BM_Bulk_PortableKernel(benchmark::State& state) {
  const std::string& text = BulkText();
  for (auto _ : state) {
    benchmark::DoNotOptimize(lindqar::internal::Crc32Portable(0, Bytes(text), kBulkSize));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBulkSize));
}
BENCHMARK(BM_Bulk_PortableKernel)->Unit(benchmark::kMillisecond);

#if defined(LINDQAR_BENCH_HAVE_ZLIB)
void BM_Bulk_Zlib(benchmark::State& state) {
  const std::string& text = BulkText();
  for (auto _ : state) {
    benchmark::DoNotOptimize(crc32_z(0, Bytes(text), kBulkSize));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBulkSize));
}
BENCHMARK(BM_Bulk_Zlib)->Unit(benchmark::kMillisecond);
#endif

void BM_Bulk_ByteTable(benchmark::State& state) {
  const std::string& text = BulkText();
  for (auto _ : state) benchmark::DoNotOptimize(ByteTableLoop(text.c_str()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBulkSize));
}
BENCHMARK(BM_Bulk_ByteTable)->Unit(benchmark::kMillisecond);

// ---- every kernel: 4 KiB and 1 MiB, cached --------------------------------------------

// Each kernel this build holds and this processor runs, and ISA-L's where the build has
// it, registered at the start of main as BM_Kernel/<name>/<bytes>.
void KernelBenchmark(benchmark::State& state, lindqar::internal::CrcKernelFunction run) {
  const std::string& text = BulkText();
  const auto size = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(run(0, Bytes(text), size));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

const std::vector<lindqar::internal::CrcKernel>& Kernels() {
  static const std::vector<lindqar::internal::CrcKernel> kernels = lindqar::bench::KernelsAndPeer();
  return kernels;
}

void RegisterKernelBenchmarks() {
  for (const lindqar::internal::CrcKernel& kernel : Kernels()) {
    benchmark::RegisterBenchmark((std::string("BM_Kernel/") + kernel.name).c_str(), KernelBenchmark, kernel.run)
        ->Arg(16)
        ->Arg(32)
        ->Arg(64)
        ->Arg(4096)
        ->Arg(1 << 20);
  }
}

// ---- short strings ------------------------------------------------------------------

// The first `n` bytes of the bulk text, zero-terminated, in memory of their own on the
// heap, where a host's names usually are. (A text of a few bytes kept inside a
// std::string on the benchmark's stack lies next to the result the loop has just written
// there; a wide read of it, memchr's or strlen's, then waits for that write to land, which
// cost StringCrc32 of 8 bytes about 4 ns more. The byte loop reads byte by byte and does
// not wait.)
std::vector<char> ShortText(std::size_t n) {
  const std::string& bulk = BulkText();
  std::vector<char> text(bulk.begin(), bulk.begin() + static_cast<std::ptrdiff_t>(n));
  text.push_back('\0');
  return text;
}

// StringCrc32 of the short texts above and of the longer ones below.
void BM_StringCrc32(benchmark::State& state) {
  const std::vector<char> text = ShortText(static_cast<std::size_t>(state.range(0)));
  const lindqar::CCrc32Dynamic& engine = Engine();
  for (auto _ : state) {
    unsigned long value = 0;
    engine.StringCrc32(text.data(), value);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (text.size() - 1)));
}
BENCHMARK(BM_StringCrc32)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Arg(256)->Arg(4096)->Arg(1 << 20);

void BM_Short_ByteTable(benchmark::State& state) {
  const std::vector<char> text = ShortText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(text.data());
    benchmark::DoNotOptimize(ByteTableLoop(text.data()));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (text.size() - 1)));
}
BENCHMARK(BM_Short_ByteTable)->Arg(8)->Arg(32)->Arg(64)->Arg(256);

// ---- texts: 64 B, 4 KiB, 1 MiB, cached -------------------------------------------------

// StringCrc32 (BM_StringCrc32 above) against its peer: the end found by strlen, then the
// bytes checksummed by ISA-L when the build has it (else by the library's bulk kernel).

// Called through a pointer, so that the compiler cannot drop or hoist the text's length.
std::size_t (*volatile TextLength)(const char*) = &std::strlen;

void BM_Text_StrlenAndKernel(benchmark::State& state) {
  const std::vector<char> text = ShortText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    const char* p = text.data();
    const std::size_t n = TextLength(p);
#if defined(LINDQAR_BENCH_HAVE_ISAL)
    benchmark::DoNotOptimize(crc32_gzip_refl(0, reinterpret_cast<const unsigned char*>(p), n));
#else
    benchmark::DoNotOptimize(lindqar::internal::Crc32Update(0, reinterpret_cast<const unsigned char*>(p), n));
#endif
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (text.size() - 1)));
}
BENCHMARK(BM_Text_StrlenAndKernel)->Arg(16)->Arg(32)->Arg(64)->Arg(4096)->Arg(1 << 20);

// ---- files: 1 GiB, warm --------------------------------------------------------------

std::string& BenchFile() {
  static std::string path;
  return path;
}

void MakeBenchFile() {
  const fs::path dir = fs::temp_directory_path() / ("lindqar-crc-bench-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  BenchFile() = (dir / "big.bin").string();
  std::ofstream out(BenchFile(), std::ios::binary | std::ios::trunc);
  const std::string& block = BulkText();
  for (std::size_t done = 0; done < kFileSize; done += block.size()) {
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  out.close();
  // Written back and read twice, so that every run finds it in the page cache.
  std::system(("sync '" + BenchFile() + "'; cat '" + BenchFile() + "' '" + BenchFile() + "' > /dev/null").c_str());
}

void BM_File_qevCheckSum(benchmark::State& state) {
  CStringList list;
  list.AddTail(BenchFile().c_str());
  for (auto _ : state) benchmark::DoNotOptimize(lindqar::qevCheckSum(list));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(BM_File_qevCheckSum)->Unit(benchmark::kMillisecond)->UseRealTime();

void RunCommand(benchmark::State& state, const std::string& command) {
  const std::string line = command + " '" + BenchFile() + "' > /dev/null";
  for (auto _ : state) {
    if (std::system(line.c_str()) != 0) state.SkipWithError(("failed: " + line).c_str());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

void BM_File_Cat(benchmark::State& state) { RunCommand(state, "cat"); }
BENCHMARK(BM_File_Cat)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_File_Cksum(benchmark::State& state) { RunCommand(state, "cksum"); }
BENCHMARK(BM_File_Cksum)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- ratios ---------------------------------------------------------------------------

// The peak resident set, in KiB, of a fresh process that checksums `file`.
long ProbePeakRss(const char* self, const std::string& file) {
  const std::string out = BenchFile() + ".rss";
  const std::string line = std::string("'") + self + "' --rss-probe '" + file + "' > '" + out + "'";
  if (std::system(line.c_str()) != 0) return -1;
  std::ifstream in(out);
  long kib = -1;
  in >> kib;
  return kib;
}

int RssProbe(const char* file) {
  CStringList list;
  list.AddTail(file);
  benchmark::DoNotOptimize(lindqar::qevCheckSum(list));
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) {
      std::printf("%ld\n", std::strtol(line.c_str() + 6, nullptr, 10));
      return 0;
    }
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--rss-probe") == 0) return RssProbe(argv[2]);

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  MakeBenchFile();
  RegisterKernelBenchmarks();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nRatios in this run (speed: ours / peer's throughput; time: ours / peer's time):\n");
  std::printf("  the library runs the %s kernel\n", lindqar::internal::ChosenCrcKernel().name);
  reporter.PrintTimeRatio(
      "time StringCrc32 / zlib crc32 (256 MiB)", "BM_Bulk_StringCrc32", "BM_Bulk_Zlib", "goal <= 0.45");
  reporter.PrintSpeedRatio("speed bulk kernel / zlib crc32 (256 MiB)", "BM_Bulk_Kernel", "BM_Bulk_Zlib", "goal >= 2.2");
  reporter.PrintSpeedRatio(
      "speed portable kernel / zlib crc32 (256 MiB)", "BM_Bulk_PortableKernel", "BM_Bulk_Zlib", "goal >= 1");
  reporter.PrintSpeedRatio(
      "speed portable kernel / byte-table loop", "BM_Bulk_PortableKernel", "BM_Bulk_ByteTable", "");
  for (const char* n : {"8", "32", "64", "256"}) {
    const std::string what = std::string("speed StringCrc32 / byte-table loop, ") + n + " bytes";
    reporter.PrintSpeedRatio(
        what.c_str(), std::string("BM_StringCrc32/") + n, std::string("BM_Short_ByteTable/") + n, "goal >= 1");
  }
  if (kHaveIsal) {
    for (const lindqar::internal::CrcKernel& kernel : Kernels()) {
      for (const char* n : {"4096", "1048576"}) {
        const std::string what = std::string("time kernel ") + kernel.name + " / ISA-L, " + n + " bytes";
        reporter.PrintTimeRatio(what.c_str(),
                                std::string("BM_Kernel/") + kernel.name + "/" + n,
                                std::string("BM_Kernel/isa-l/") + n,
                                "goal <= 1.1 for the chosen one");
      }
    }
  }
  const char* const peer = kHaveIsal ? "(strlen + ISA-L)" : "(strlen + kernel)";
  for (const char* n : {"16", "32", "64"}) {
    const std::string what = std::string("time StringCrc32 / ") + peer + ", " + n + " bytes";
    reporter.PrintTimeRatio(
        what.c_str(), std::string("BM_StringCrc32/") + n, std::string("BM_Text_StrlenAndKernel/") + n, "goal <= 1.1");
  }
  for (const char* n : {"4096", "1048576"}) {
    const std::string what = std::string("time StringCrc32 / ") + peer + ", " + n + " bytes";
    reporter.PrintTimeRatio(
        what.c_str(), std::string("BM_StringCrc32/") + n, std::string("BM_Text_StrlenAndKernel/") + n, "goal <= 1.2");
  }
  reporter.PrintSpeedRatio("speed qevCheckSum / cat (1 GiB, warm)",
                           "BM_File_qevCheckSum/real_time",
                           "BM_File_Cat/real_time",
                           "goal >= 0.50, stretch 0.65");
  reporter.PrintSpeedRatio("speed qevCheckSum / cksum (1 GiB, warm)",
                           "BM_File_qevCheckSum/real_time",
                           "BM_File_Cksum/real_time",
                           "goal > 1");
  const long rss = ProbePeakRss(fs::read_symlink("/proc/self/exe").c_str(), BenchFile());
  if (rss >= 0)
    std::printf("  %-58s %6.1f MiB (goal < 16 MiB)\n", "peak RSS of a process running qevCheckSum", rss / 1024.0);

  std::error_code ec;
  fs::remove_all(fs::path(BenchFile()).parent_path(), ec);
  benchmark::Shutdown();
  return 0;
}
