// SPDX-License-Identifier: MIT
// File copy killed mid-way: a child copies or fetches a large file and is killed (SIGKILL,
// or TerminateProcess on Windows) at several moments. The destination is always absent,
// the old file or the complete new one. Where new files have no name until complete
// (Linux) nothing else is left, unless the kill strikes a replacing copy in the moment
// between linking its complete file to a name of its own and the rename over the
// destination; elsewhere at most one file of the library's own (".lindqar-" and random
// digits) per killed child. The next copy does not mind what is left.
#include <lindqar/paths.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/content_digest.h"
#include "tests/support/fixtures.h"
#include "tests/support/process.h"
#include "tests/support/separators.h"
#include "tests/support/special_files.h"
#include "tests/support/tree.h"

namespace {

namespace fs = std::filesystem;
using lindqar::test::ContentDigest;
using lindqar::test::DigestOf;
using lindqar::test::DigestOfFile;
using lindqar::test::MixedBytes;
using lindqar::test::ReadFile;
using lindqar::test::TempDir;
using lindqar::test::WriteFile;

constexpr std::size_t kLargeSize = 48u << 20;

// The bytes of every entry of `directory` together.
std::uint64_t BytesIn(const std::string& directory) {
  std::uint64_t total = 0;
  std::error_code ec;
  for (auto it = fs::directory_iterator(directory, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code sizeError;
    const std::uintmax_t size = fs::file_size(it->path(), sizeError);
    if (!sizeError) total += size;
  }
  return total;
}

// The bytes the process `pid` has written so far, where the system counts them for others
// to read (Linux: "wchar" of /proc/PID/io): a file without a name shows in no directory.
std::optional<std::uint64_t> BytesWrittenBy(long pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  for (std::string key; io >> key;) {
    std::uint64_t value = 0;
    if (!(io >> value)) break;
    if (key == "wchar:") return value;
  }
  return std::nullopt;
}

// A library file left by a killed child: ".lindqar-", 16 hexadecimal digits, ".tmp".
bool IsLibraryLeftover(const std::string& name) {
  return name.size() == 29 && name.rfind(".lindqar-", 0) == 0 && name.compare(25, 4, ".tmp") == 0;
}

// When the child is killed: at once, after this share of the new bytes is written, or
// (above 1) after it has ended by itself.
const double kMoments[] = {0.0, 0.05, 0.3, 0.6, 0.95, 2.0};

TEST(CopyKilled, TheDestinationIsAbsentOldOrComplete) {
  const std::string content = MixedBytes(kLargeSize, 1);
  const ContentDigest whole = DigestOf(content);
  const std::string old = "the old destination\n";
  TempDir from, to;
  lindqar::test::MakeDir(from / "omra");
  WriteFile(from / "omra/big", content);
  const std::string source = lindqar::test::Backslashed(from / "omra/big");
  const std::string destination = lindqar::test::Backslashed(to / "copy");
  // The fetch finds "big" in the shared folder of its working directory and copies it into
  // the directory it is given, under the same name.
  const lindqar::test::ScopedEnv wdir("WDIR", lindqar::test::Backslashed(from.path()));
  const bool unnamed = lindqar::test::UnnamedFilesIn(to.path());
  const struct {
    const char* label;
    std::vector<std::string> args;
    const char* name;
    bool withOld;
  } runs[] = {
      {"copy, no old file, flag 0", {"copy", source, destination, "0"}, "copy", false},
      {"copy over an old file, flag 1", {"copy", source, destination, "1"}, "copy", true},
      {"fetch into the given directory", {"fetch", "big", "1", lindqar::test::Backslashed(to.path())}, "big", false},
  };

  int midway = 0;
  int kills = 0;
  for (const auto& run : runs) {
    for (const double moment : kMoments) {
      SCOPED_TRACE(std::string(run.label) + ", moment " + std::to_string(moment));
      const fs::path copy = to / run.name;
      if (run.withOld) WriteFile(copy.string(), old);
      const std::uint64_t oldBytes = run.withOld ? old.size() : 0;
      lindqar::test::RunningProgram child(LINDQAR_FILE_WORKER_PATH, run.args);
      ASSERT_TRUE(child.started());
      const auto written = [&] { return BytesWrittenBy(child.pid()).value_or(BytesIn(to.path()) - oldBytes); };
      std::uint64_t atKill = 0;
      if (moment > 1) {
        child.Wait(std::chrono::seconds(120));
      } else if (moment > 0) {
        const auto target = static_cast<std::uint64_t>(moment * kLargeSize);
        lindqar::test::WaitUntil([&] { return !child.running() || written() >= target; }, std::chrono::seconds(120));
      }
      const bool stillRunning = child.running();
      if (stillRunning) atKill = written();
      child.Kill();
      const lindqar::test::ProcessResult end = child.Wait(std::chrono::seconds(60));
      ++kills;
      if (stillRunning && atKill > 0 && atKill < kLargeSize) ++midway;
      if (!stillRunning) {
        EXPECT_EQ(end.exitCode, 0) << end.err;
      }

      // The destination: absent (only when there was none), the old file, or all of the new.
      std::error_code ec;
      if (!fs::exists(copy, ec)) {
        EXPECT_FALSE(run.withOld) << "the old destination is gone";
      } else if (const std::uintmax_t size = fs::file_size(copy, ec); size != kLargeSize) {
        const bool isOld = run.withOld && ReadFile(copy.string()) == old;
        EXPECT_TRUE(isOld) << "a torn destination of " << size << " bytes";
      } else {
        const auto seen = DigestOfFile(copy.string());
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(seen->fnv, whole.fnv);
      }
      // Nothing else where new files are unnamed, but for one moment of a replacing copy:
      // the complete file linked to a name of its own, a rename away from the destination's.
      // Elsewhere at most one file of the library's own.
      int leftovers = 0;
      for (const std::string& name : lindqar::test::EntryNames(to.path())) {
        if (name == run.name) continue;
        const bool renameAway = run.withOld && fs::file_size(to / name, ec) == kLargeSize;
        EXPECT_TRUE(IsLibraryLeftover(name) && (!unnamed || renameAway)) << name;
        ++leftovers;
      }
      EXPECT_LE(leftovers, 1);
      // A later copy is not blocked by what is left: it publishes the whole file.
      if (stillRunning && !run.withOld) {
        fs::remove(copy, ec);
        const std::optional<lindqar::test::ProcessResult> next =
            lindqar::test::RunProgram(LINDQAR_FILE_WORKER_PATH, run.args, "", std::chrono::seconds(120));
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(next->out.rfind("result 1\n", 0), 0u) << next->out;
        EXPECT_EQ(DigestOfFile(copy.string()).value_or(ContentDigest()).fnv, whole.fnv);
      }
      for (const std::string& name : lindqar::test::EntryNames(to.path())) fs::remove(to / name, ec);
    }
  }
  std::printf("%d kills, %d of them in the middle of the copy (unnamed new files: %s)\n",
              kills,
              midway,
              unnamed ? "yes" : "no");
  // The moments are chosen by the bytes written: most kills land mid-copy on any machine.
  EXPECT_GT(midway, 0);
  EXPECT_EQ(ReadFile(from / "omra/big"), content);
}

}  // namespace
