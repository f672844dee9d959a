// SPDX-License-Identifier: MIT
// File copy killed mid-way: a child copies a large file and is killed (SIGKILL, or
// TerminateProcess on Windows) at several moments; the destination is always absent, the
// old file or the complete new one, and anything else left is the library's own
// temporary file, named with the child's process number.
#include <lindqar/paths.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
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

// When the child is killed: at once, after this share of the new bytes is written, or
// (above 1) after it has ended by itself.
const double kMoments[] = {0.0, 0.05, 0.3, 0.6, 0.95, 2.0};

TEST(CopyKilled, TheDestinationIsAbsentOldOrComplete) {
  const std::string content = MixedBytes(kLargeSize, 1);
  const ContentDigest whole = DigestOf(content);
  const std::string old = "the old destination\n";
  TempDir from, to;
  WriteFile(from / "big", content);
  const std::string source = lindqar::test::Backslashed(from / "big");
  const std::string destination = lindqar::test::Backslashed(to / "copy");

  int midway = 0;
  int kills = 0;
  for (const bool withOld : {false, true}) {
    for (const double moment : kMoments) {
      SCOPED_TRACE(std::string(withOld ? "over an old file, flag 1" : "no old file, flag 0") + ", moment " +
                   std::to_string(moment));
      if (withOld) WriteFile(to / "copy", old);
      const std::uint64_t oldBytes = withOld ? old.size() : 0;
      lindqar::test::RunningProgram child(LINDQAR_FILE_WORKER_PATH, {"copy", source, destination, withOld ? "1" : "0"});
      ASSERT_TRUE(child.started());
      std::uint64_t atKill = 0;
      if (moment > 1) {
        child.Wait(std::chrono::seconds(120));
      } else if (moment > 0) {
        const std::uint64_t target = oldBytes + static_cast<std::uint64_t>(moment * kLargeSize);
        lindqar::test::WaitUntil([&] { return !child.running() || BytesIn(to.path()) >= target; },
                                 std::chrono::seconds(120));
      }
      const bool stillRunning = child.running();
      if (stillRunning) atKill = BytesIn(to.path());
      child.Kill();
      const lindqar::test::ProcessResult end = child.Wait(std::chrono::seconds(60));
      ++kills;
      if (stillRunning && atKill > oldBytes && atKill < oldBytes + kLargeSize) ++midway;
      if (!stillRunning) {
        EXPECT_EQ(end.exitCode, 0) << end.err;
      }

      // The destination: absent (only when there was none), the old file, or all of the new.
      const fs::path copy = to / "copy";
      std::error_code ec;
      if (!fs::exists(copy, ec)) {
        EXPECT_FALSE(withOld) << "the old destination is gone";
      } else if (const std::uintmax_t size = fs::file_size(copy, ec); size != kLargeSize) {
        const bool isOld = withOld && ReadFile(copy.string()) == old;
        EXPECT_TRUE(isOld) << "a torn destination of " << size << " bytes";
      } else {
        const auto seen = DigestOfFile(copy.string());
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(seen->fnv, whole.fnv);
      }
      // Anything else is a temporary file of the killed child: a dot name with its number.
      for (const std::string& name : lindqar::test::EntryNames(to.path())) {
        if (name == "copy") continue;
        EXPECT_EQ(name[0], '.') << name;
        EXPECT_NE(name.find(std::to_string(child.pid())), std::string::npos) << name;
        fs::remove(to / name, ec);
      }
      if (!withOld && !end.timedOut) fs::remove(copy, ec);
    }
  }
  std::printf("%d kills, %d of them in the middle of the copy\n", kills, midway);
  // The moments are chosen by the bytes written: most kills land mid-copy on any machine.
  EXPECT_GT(midway, 0);
  EXPECT_EQ(ReadFile(from / "big"), content);
}

}  // namespace
