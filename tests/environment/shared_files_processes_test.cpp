// SPDX-License-Identifier: MIT
// Shared data files fetched by several processes: a fetch killed mid-way (SIGKILL, or
// TerminateProcess on Windows) never leaves a torn file for the next fetch to hand out,
// and fetches running at once into one directory each see the complete file when they
// report success.
#include <lindqar/paths.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/content_digest.h"
#include "tests/support/fixtures.h"
#include "tests/support/process.h"
#include "tests/support/separators.h"
#include "tests/support/tree.h"

namespace {

namespace fs = std::filesystem;
using lindqar::test::Backslashed;
using lindqar::test::ContentDigest;
using lindqar::test::MakeDir;
using lindqar::test::MixedBytes;
using lindqar::test::ProcessResult;
using lindqar::test::ScopedEnv;
using lindqar::test::TempDir;
using lindqar::test::WriteFile;

constexpr const char* kBigName = "big.tab";
constexpr std::size_t kLargeSize = 32u << 20;

// What a worker reported (tests/worker/file_worker.cpp): its result, the path it was
// handed and what it then saw under that path.
struct Report {
  int result = -1;
  std::string path;
  std::string seen;
  bool threw = false;
};

Report ReportOf(const ProcessResult& end) {
  Report report;
  std::size_t start = 0;
  while (start < end.out.size()) {
    std::size_t stop = end.out.find('\n', start);
    if (stop == std::string::npos) stop = end.out.size();
    const std::string line = end.out.substr(start, stop - start);
    start = stop + 1;
    if (line.rfind("result ", 0) == 0) report.result = std::stoi(line.substr(7));
    if (line.rfind("path ", 0) == 0) report.path = line.substr(5);
    if (line.rfind("seen ", 0) == 0) report.seen = line.substr(5);
    if (line.rfind("exception ", 0) == 0) report.threw = true;
  }
  return report;
}

// An installation with the large file in the shared folder of the second working
// directory: root/w1 (empty, writable), root/w2/omra/big.tab, and the caller's directory
// root/d. "WDIR" names both working directories for the workers.
class SharedFilesProcesses : public ::testing::Test {
 protected:
  SharedFilesProcesses() : wdir_("WDIR", Backslashed(w1_) + ";" + Backslashed(w2_)) {
    for (const std::string& dir : {given_, w1_, w2_ + "/omra"}) MakeDir(dir);
    WriteFile(w2_ + "/omra/" + kBigName, content_);
  }

  std::vector<std::string> FetchArgs(unsigned mode) const {
    return {"fetch", kBigName, std::to_string(mode), mode == 2 ? std::string("-") : given_};
  }
  // Where the mode puts its copy, in the system's form.
  std::string CopyOf(unsigned mode) const { return (mode == 2 ? w1_ : given_) + "/" + kBigName; }

  TempDir root_;
  const std::string given_ = root_ / "d", w1_ = root_ / "w1", w2_ = root_ / "w2";
  const std::string content_ = MixedBytes(kLargeSize, 7);
  const std::string wholeDigest_ = lindqar::test::DigestOf(content_).Text();
  // What a worker that sees the whole file reports (tests/worker/file_worker.cpp).
  const std::string whole_ = std::to_string(kLargeSize) + " " + lindqar::test::DigestOf(content_).Text();
  ScopedEnv wdir_;
};

TEST_F(SharedFilesProcesses, AKilledFetchLeavesNothingTorn) {
  int midway = 0;
  for (const unsigned mode : {1u, 33u}) {
    for (const double moment : {0.0, 0.1, 0.5, 0.9}) {
      SCOPED_TRACE("mode " + std::to_string(mode) + ", moment " + std::to_string(moment));
      const std::string copy = CopyOf(mode);
      {
        lindqar::test::RunningProgram child(LINDQAR_FILE_WORKER_PATH, FetchArgs(mode));
        ASSERT_TRUE(child.started());
        const auto target = static_cast<std::uint64_t>(moment * kLargeSize);
        if (moment > 0) {
          lindqar::test::WaitUntil(
              [&] {
                std::uint64_t total = 0;
                std::error_code ec;
                for (auto it = fs::directory_iterator(given_, ec); !ec && it != fs::directory_iterator();
                     it.increment(ec)) {
                  std::error_code sizeError;
                  const std::uintmax_t size = fs::file_size(it->path(), sizeError);
                  if (!sizeError) total += size;
                }
                return !child.running() || total >= target;
              },
              std::chrono::seconds(120));
        }
        if (child.running()) ++midway;
        child.Kill();
        child.Wait(std::chrono::seconds(60));
      }
      // Under the final name: nothing, or all of it.
      const std::optional<ContentDigest> after = lindqar::test::DigestOfFile(copy);
      if (after) {
        EXPECT_EQ(after->Text(), wholeDigest_) << "a torn copy under the final name";
      }
      // The next fetch hands out a complete file: its own copy, or the one already there.
      const std::optional<ProcessResult> next =
          lindqar::test::RunProgram(LINDQAR_FILE_WORKER_PATH, FetchArgs(mode), "", std::chrono::seconds(120));
      ASSERT_TRUE(next.has_value());
      const Report report = ReportOf(*next);
      EXPECT_FALSE(report.threw) << next->out;
      // Refused (0) only because a complete copy is there already; what it hands out
      // (the copy, or the found file) is complete either way.
      EXPECT_TRUE(report.result == 0 || report.result == 1) << next->out;
      EXPECT_EQ(report.seen, whole_) << report.path;
      EXPECT_EQ(lindqar::test::DigestOfFile(copy).value_or(ContentDigest()).Text(), wholeDigest_);
      for (const std::string& name : lindqar::test::EntryNames(given_)) {
        std::error_code ec;
        fs::remove(given_ + "/" + name, ec);
      }
    }
  }
  std::printf("%d fetches killed while they ran\n", midway);
}

TEST_F(SharedFilesProcesses, ConcurrentFetchesAllSeeTheCompleteFile) {
  constexpr int kWorkers = 6;
  for (const unsigned mode : {1u, 2u}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    const std::string target = mode == 2 ? w1_ : given_;
    TempDir signals;
    std::vector<std::unique_ptr<lindqar::test::RunningProgram>> workers;
    for (int i = 0; i < kWorkers; ++i) {
      std::vector<std::string> args = FetchArgs(mode);
      args.insert(args.end(),
                  {"--ready", signals / ("ready" + std::to_string(i)), "--go", signals / ("go" + std::to_string(i))});
      workers.emplace_back(new lindqar::test::RunningProgram(LINDQAR_FILE_WORKER_PATH, args));
      ASSERT_TRUE(workers.back()->started());
    }
    EXPECT_TRUE(lindqar::test::WaitUntil(
        [&] { return lindqar::test::EntryNames(signals.path()).size() == static_cast<std::size_t>(kWorkers); },
        std::chrono::seconds(120)));
    // Two start at one moment; each of the others once a further share of the file is
    // written, so that they come while the first copy is under way.
    WriteFile(signals / "go0", "");
    WriteFile(signals / "go1", "");
    for (int i = 2; i < kWorkers; ++i) {
      const std::uint64_t written = kLargeSize * static_cast<std::uint64_t>(i - 1) / kWorkers;
      lindqar::test::WaitUntil(
          [&] {
            std::uint64_t total = 0;
            std::error_code ec;
            for (auto it = fs::directory_iterator(target, ec); !ec && it != fs::directory_iterator();
                 it.increment(ec)) {
              std::error_code sizeError;
              const std::uintmax_t size = fs::file_size(it->path(), sizeError);
              if (!sizeError) total += size;
            }
            return total >= written || (!workers[0]->running() && !workers[1]->running());
          },
          std::chrono::seconds(120));
      WriteFile(signals / ("go" + std::to_string(i)), "");
    }

    int successes = 0;
    for (const auto& worker : workers) {
      const ProcessResult end = worker->Wait(std::chrono::seconds(120));
      EXPECT_FALSE(end.timedOut);
      const Report report = ReportOf(end);
      EXPECT_FALSE(report.threw) << end.out;
      // A refusal (0) comes only from another process publishing first; whatever path a
      // fetch hands out names the complete file when it looks.
      EXPECT_TRUE(report.result == 0 || report.result == 1) << end.out << end.err;
      if (report.result == 1) ++successes;
      EXPECT_EQ(report.seen, whole_) << report.path << " seen as " << report.seen;
    }
    EXPECT_GT(successes, 0);
    EXPECT_EQ(lindqar::test::DigestOfFile(CopyOf(mode)).value_or(ContentDigest()).Text(), wholeDigest_);
    // No temporary file is left once every process has ended by itself.
    EXPECT_EQ(lindqar::test::EntryNames(target), std::vector<std::string>{kBigName});
  }
}

}  // namespace
