// SPDX-License-Identifier: MIT
// Every failure point of the file functions, walked with fault injection at the OS seam
// (os/fault_injection.h): for n = 1, 2, ... the n-th call into the system fails, with each
// kind of fault in turn, until the function gets through without reaching an n-th call.
// After each failure the function has reported it as its contract says (0, an empty
// result, a result code or the file exception), never success with wrong data; the source
// and any old destination are as before, nothing is left under a destination's name unless
// it is complete, and no handle is left open. Each test prints how many points it walked.
#include <lindqar/environment.h>
#include <lindqar/frame.h>
#include <lindqar/identity.h>
#include <lindqar/paths.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "os/fault_injection.h"
#include "tests/support/fixtures.h"
#include "tests/support/separators.h"
#include "tests/support/tree.h"

namespace {

namespace fs = std::filesystem;
namespace faults = lindqar::os::faults;
using lindqar::test::Backslashed;
using lindqar::test::EntryNames;
using lindqar::test::MakeDir;
using lindqar::test::MixedBytes;
using lindqar::test::ReadFile;
using lindqar::test::ScopedEnv;
using lindqar::test::TempDir;
using lindqar::test::WriteFile;

const struct {
  faults::Fault fault;
  const char* name;
} kFaults[] = {
    {faults::Fault::DiskFull, "full disk"},
    {faults::Fault::IoError, "I/O error"},
    {faults::Fault::PermissionDenied, "permission denied"},
    {faults::Fault::Interrupted, "interrupted"},
};

// Walks every failure point of `call` with every kind of fault. After each failure,
// `check` judges what the call left (it is told where the fault struck), then `reset`
// puts the fixture back. The last, unfailed run of each walk is judged by `complete`.
// Returns the number of failure points walked.
int Walk(const std::function<void()>& call, const std::function<void(faults::Operation)>& check,
         const std::function<void()>& reset, const std::function<void()>& complete) {
  int walked = 0;
  for (const auto& kind : kFaults) {
    for (unsigned long n = 1;; ++n) {
      SCOPED_TRACE(std::string(kind.name) + " at OS call " + std::to_string(n));
      faults::arm(faults::Operation::Any, n, kind.fault);
      call();
      const bool struck = faults::fired();
      faults::disarm();
      EXPECT_EQ(faults::openHandles(), 0) << "a handle is left open";
      if (!struck) {
        complete();
        reset();
        break;
      }
      ++walked;
      check(faults::firedAt());
      reset();
      if (n > 10000) {
        ADD_FAILURE() << "the walk does not end";
        break;
      }
    }
  }
  return walked;
}

void Report(const char* function, int walked) {
  std::printf("%s: %d failure points walked\n", function, walked);
  EXPECT_GT(walked, 0);
}

// Names that a failed removal of the library's own file may leave: a temporary copy or a
// probe. Anything else is a stray file.
bool IsLibraryLeftover(const std::string& name) {
  return name.rfind(".lindqar-", 0) == 0 || name.rfind("qoxxtest", 0) == 0;
}

// The entries of `directory` other than `expected`, with the library's own leftovers taken
// away (they may stay only when it was their removal that failed).
std::vector<std::string> StrayEntries(const std::string& directory, const std::vector<std::string>& expected,
                                      faults::Operation struck) {
  std::vector<std::string> stray;
  for (const std::string& name : EntryNames(directory)) {
    if (std::find(expected.begin(), expected.end(), name) != expected.end()) continue;
    std::error_code ec;
    if (IsLibraryLeftover(name) &&
        (struck == faults::Operation::RemoveCreatedFile || struck == faults::Operation::DiscardNewFile)) {
      fs::remove(fs::path(directory) / name, ec);
      continue;
    }
    stray.push_back(name);
  }
  return stray;
}

// ---- the copy ------------------------------------------------------------------------

TEST(FaultWalk, CopyFile) {
  TempDir dir;
  // Three blocks and a bit: several reads and writes to fail.
  const std::string content = MixedBytes((3u << 18) + 1000, 11);
  const std::string old = "the old destination";
  WriteFile(dir / "src", content);
  const std::string source = Backslashed(dir / "src");
  const std::string destination = Backslashed(dir / "dst");
  int walked = 0;
  const struct {
    const char* name;
    bool withOld;
    int overwrite;
  } cases[] = {{"new destination", false, 0}, {"over an old one, flag 1", true, 1}, {"old one, flag 0", true, 0}};
  // The new file as the system gives it (unnamed on Linux), and the named one of the
  // fallback path.
  for (const bool named : {false, true}) {
    faults::forceNamedNewFiles(named);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (named ? ", named new file" : ""));
      const auto reset = [&] {
        std::error_code ec;
        fs::remove(dir / "dst", ec);
        if (c.withOld) WriteFile(dir / "dst", old);
      };
      reset();
      int result = -1;
      bool threw = false;
      walked += Walk(
          [&] {
            threw = false;
            result = -1;
            try {
              result = lindqar::qevCopyFile(source.c_str(), destination.c_str(), c.overwrite);
            } catch (CFileException* e) {
              threw = true;
              e->Delete();
            }
          },
          [&](faults::Operation struck) {
            EXPECT_EQ(ReadFile(dir / "src"), content);
            // A copy whose close failed may have lost data: never published.
            if (struck == faults::Operation::FinishNewFile) {
              EXPECT_TRUE(threw) << "a copy published after its close failed: " << result;
            }
            const std::optional<std::string> after = ReadFile(dir / "dst");
            if (!threw && result == 1) {
              EXPECT_EQ(after, content) << "success with a wrong copy";
            } else {
              EXPECT_TRUE(threw || result == 0) << result;
              EXPECT_EQ(after, c.withOld ? std::optional<std::string>(old) : std::nullopt);
            }
            EXPECT_EQ(StrayEntries(dir.path(), {"src", "dst"}, struck), std::vector<std::string>{});
          },
          reset,
          [&] {
            EXPECT_FALSE(threw);
            EXPECT_EQ(result, c.withOld && c.overwrite == 0 ? 0 : 1);
            EXPECT_EQ(ReadFile(dir / "dst"), c.withOld && c.overwrite == 0 ? old : content);
            EXPECT_EQ(EntryNames(dir.path()), (std::vector<std::string>{"dst", "src"}));
          });
    }
  }
  faults::forceNamedNewFiles(false);
  Report("qevCopyFile", walked);
}

// ---- the shared data files -----------------------------------------------------------

class FaultWalkShared : public ::testing::Test {
 protected:
  FaultWalkShared() {
    for (const std::string& d : {given_, w1_, w2_ + "/omra", cwd_}) MakeDir(d);
    WriteFile(w2_ + "/omra/" + kName, content_);
    lindqar::g_slWdir.RemoveAll();
    lindqar::qevGetWdirs().AddTail(Backslashed(w1_).c_str());
    lindqar::qevGetWdirs().AddTail(Backslashed(w2_).c_str());
  }
  ~FaultWalkShared() override { lindqar::g_slWdir.RemoveAll(); }

  static constexpr const char* kName = "data.tab";
  TempDir root_;
  const std::string given_ = root_ / "d", w1_ = root_ / "w1", w2_ = root_ / "w2", cwd_ = root_ / "cwd";
  const std::string content_ = MixedBytes(300000, 11);
  const std::string found_ = Backslashed(w2_) + "\\omra\\" + kName;
};

TEST_F(FaultWalkShared, FindCopyOmraFileInEveryMode) {
  lindqar::test::ScopedCwd inCwd(cwd_);
  const std::optional<std::string> home = lindqar::test::CurrentDirectoryIdentity();
  // The places a copy may go: the given directory, a working directory, the bare name in
  // the current directory.
  const std::vector<std::string> places = {given_, w1_, w2_, cwd_};
  int walked = 0;
  for (const unsigned mode : {0u, 1u, 2u, 17u, 18u, 33u, 34u}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    int result = -1;
    bool threw = false;
    CString path;
    const auto reset = [&] {
      std::error_code ec;
      for (const std::string& place : places) {
        for (const std::string& name : EntryNames(place)) {
          if (name != "omra") fs::remove_all(fs::path(place) / name, ec);
        }
      }
    };
    walked += Walk(
        [&] {
          threw = false;
          result = -1;
          try {
            result = lindqar::qevFindCopyOmraFile(kName, mode, given_.c_str(), path);
          } catch (CFileException* e) {
            threw = true;
            e->Delete();
          }
        },
        [&](faults::Operation struck) {
          EXPECT_EQ(ReadFile(w2_ + "/omra/" + kName), content_);
          EXPECT_EQ(lindqar::test::CurrentDirectoryIdentity(), home) << "the current directory is not back";
          EXPECT_TRUE(threw || result == 0 || result == 1) << result;
          if (!threw && result == 1) {
            EXPECT_EQ(ReadFile(lindqar::qevGetNativePath(path).GetString()), content_)
                << "success with a wrong file at " << path.str();
          } else if (!threw) {
            EXPECT_TRUE(path.IsEmpty() || path.str() == found_) << path.str();
          }
          // Under any name a copy may have, only the complete file.
          for (const std::string& place : places) {
            SCOPED_TRACE(place);
            const std::optional<std::string> copy = ReadFile(place + "/" + kName);
            if (copy) {
              EXPECT_EQ(*copy, content_) << "a torn copy";
            }
            EXPECT_EQ(StrayEntries(place, {kName, "omra"}, struck), std::vector<std::string>{});
          }
        },
        reset,
        [&] {
          EXPECT_FALSE(threw);
          EXPECT_EQ(result, 1);
          EXPECT_EQ(ReadFile(lindqar::qevGetNativePath(path).GetString()), content_);
        });
  }
  Report("qevFindCopyOmraFile", walked);
}

// ---- directories -----------------------------------------------------------------------

TEST(FaultWalk, CreatePath) {
  TempDir root;
  const std::string path = Backslashed(root / "a") + "\\b\\c";
  int result = -1;
  const int walked = Walk([&] { result = lindqar::qevCreatePath(path); },
                          [&](faults::Operation) {
                            // 1 only with the whole path made; 0 may leave the levels made so far.
                            if (result == 1) {
                              EXPECT_TRUE(fs::is_directory(lindqar::qevGetNativePath(path.c_str()).GetString()));
                            } else {
                              EXPECT_EQ(result, 0);
                            }
                          },
                          [&] {
                            std::error_code ec;
                            fs::remove_all(root / "a", ec);
                          },
                          [&] { EXPECT_EQ(result, 1); });
  Report("qevCreatePath", walked);
}

TEST(FaultWalk, AppDataPath) {
  TempDir root;
  const std::string local = root / "local";
  MakeDir(local);
  ScopedEnv localAppData("LOCALAPPDATA", Backslashed(local));
  ScopedEnv appData("APPDATA", std::nullopt);
  ScopedEnv version("ZAV_VERSION", std::string("7.9.3KELV"));
  const std::string expected = Backslashed(local) + "\\Quorvane\\7.9.3KELV\\logs";
  CString result;
  const int walked = Walk([&] { result = lindqar::qevGetAppDataPath("logs"); },
                          [&](faults::Operation) {
                            // The folder's path only when the folder is there.
                            if (!result.IsEmpty()) {
                              EXPECT_EQ(result.str(), expected);
                              EXPECT_TRUE(fs::is_directory(local + "/Quorvane/7.9.3KELV/logs"));
                            }
                          },
                          [&] {
                            std::error_code ec;
                            fs::remove_all(local + "/Quorvane", ec);
                          },
                          [&] { EXPECT_EQ(result.str(), expected); });
  Report("qevGetAppDataPath", walked);
}

TEST(FaultWalk, WritabilityProbe) {
  TempDir dir;
  int result = -1;
  const int walked = Walk([&] { result = lindqar::qevIsReadOnlyFileSystem(dir.path().c_str()); },
                          [&](faults::Operation struck) {
                            // Writable (0) only when the probe was made and taken away again.
                            EXPECT_TRUE(result == 0 || result == 1) << result;
                            EXPECT_EQ(StrayEntries(dir.path(), {}, struck), std::vector<std::string>{});
                          },
                          [] {},
                          [&] { EXPECT_EQ(result, 0); });
  EXPECT_TRUE(EntryNames(dir.path()).empty());
  Report("qevIsReadOnlyFileSystem", walked);
}

// ---- checksums -----------------------------------------------------------------------

TEST(FaultWalk, FileChecksums) {
  TempDir dir;
  WriteFile(dir / "a.cns", "header\n" + MixedBytes(600000, 11));
  WriteFile(dir / "b.cns", "header\n" + MixedBytes(1000, 11));
  lindqar::CCrc32Dynamic engine;
  engine.Init();
  unsigned long a = 0, b = 0, ab = 0;
  ASSERT_EQ(engine.FileCrc32Win32((dir / "a.cns").c_str(), a), 0ul);
  ASSERT_EQ(engine.FileCrc32Win32((dir / "b.cns").c_str(), b), 0ul);
  ab = a;  // the list checksum carries a's value on through b
  ASSERT_EQ(engine.FileCrc32Win32((dir / "b.cns").c_str(), ab), 0ul);
  CStringList list;
  list.AddTail((dir / "a.cns").c_str());
  list.AddTail((dir / "b.cns").c_str());

  unsigned long code = 0, crc = 0;
  int walked = Walk(
      [&] {
        crc = 0;
        code = engine.FileCrc32Win32((dir / "a.cns").c_str(), crc);
      },
      [&](faults::Operation) {
        // A result code, or the right checksum: never 0 with another value.
        if (code == 0) {
          EXPECT_EQ(crc, a);
        }
      },
      [] {},
      [&] { EXPECT_EQ(code, 0ul); });

  unsigned long sum = 0;
  walked += Walk([&] { sum = lindqar::qevCheckSum(list); },
                 [&](faults::Operation) {
                   // A file that fails adds nothing; what is read counts whole.
                   EXPECT_TRUE(sum == ab || sum == a || sum == b || sum == 0) << sum;
                 },
                 [] {},
                 [&] { EXPECT_EQ(sum, ab); });
  Report("file checksums", walked);
}

}  // namespace
