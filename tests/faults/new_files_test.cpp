// SPDX-License-Identifier: MIT
// The copy's new file among what others put into its directory, with the hooks of the
// fault-injection build (os/fault_injection.h): the random source gives values of the
// test's choosing, so that entries can be planted at the very names the copy will try;
// the named files of the fallback path are made on any file system; and an action runs
// right before the publishing call, to open the moment between the copy's check of the
// destination and its publication. Each case runs with the system's own new file (unnamed
// on Linux) and with the named one.
#include <lindqar/paths.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "os/fault_injection.h"
#include "os/os.h"
#include "tests/support/fixtures.h"
#include "tests/support/separators.h"
#include "tests/support/special_files.h"
#include "tests/support/tree.h"

namespace {

namespace fs = std::filesystem;
namespace faults = lindqar::os::faults;
using lindqar::qevCopyFile;
using lindqar::test::Backslashed;
using lindqar::test::EntryNames;
using lindqar::test::ReadFile;
using lindqar::test::TempDir;
using lindqar::test::WriteFile;

const struct {
  bool named;
  const char* label;
} kKinds[] = {{false, "the system's new file"}, {true, "a named new file"}};

class NewFiles : public ::testing::Test {
 protected:
  NewFiles() { WriteFile(dir_ / "src", content_); }
  ~NewFiles() override {
    faults::forceNamedNewFiles(false);
    faults::injectRandomValues({});
    faults::runBeforePublishing(nullptr);
  }
  // Starts a case afresh: an empty directory "d", with an old destination when asked.
  void Reset(bool withOld) {
    std::error_code ec;
    fs::remove_all(dir_ / "d", ec);
    lindqar::test::MakeDir(dir_ / "d");
    if (withOld) WriteFile(dir_ / "d/dst", "old");
  }
  int Copy(const std::string& destination, int overwrite) {
    return qevCopyFile(Backslashed(dir_ / "src").c_str(), destination.c_str(), overwrite);
  }

  TempDir dir_;
  const std::string content_ = lindqar::test::MixedBytes(300000, 4);
};

TEST_F(NewFiles, NamesPlantedByOthersNeverBlockACopy) {
  std::vector<std::uint64_t> values;
  for (std::uint64_t i = 1; i <= 100; ++i) values.push_back(0x5eed000000000000ull + i);
  const auto nameAt = [&](std::size_t i) { return lindqar::os::temporaryFileName(values[i]); };
  WriteFile(dir_ / "victim", "the victim");
  const std::string d = dir_ / "d";
  const struct {
    const char* label;
    std::function<bool()> plant;  // false where the system cannot make the entry
    std::size_t planted;
  } plants[] = {
      {"100 leftovers at the first names",
       [&] {
         for (std::size_t i = 0; i < values.size(); ++i) WriteFile(d + "/" + nameAt(i), "leftover");
         return true;
       },
       100},
      {"a dangling symbolic link",
       [&] {
         std::error_code ec;
         fs::create_symlink(d + "/nowhere", d + "/" + nameAt(0), ec);
         return !ec;
       },
       1},
      {"a symbolic link to a victim file",
       [&] {
         std::error_code ec;
         fs::create_symlink(dir_ / "victim", d + "/" + nameAt(0), ec);
         return !ec;
       },
       1},
      {"a directory", [&] { return fs::create_directory(d + "/" + nameAt(0)); }, 1},
      {"a FIFO", [&] { return lindqar::test::MakeFifo(d + "/" + nameAt(0)); }, 1},
  };
  for (const auto& kind : kKinds) {
    for (const int overwrite : {0, 1}) {
      for (const auto& plant : plants) {
        SCOPED_TRACE(std::string(kind.label) + ", flag " + std::to_string(overwrite) + ", " + plant.label);
        Reset(overwrite != 0);
        if (!plant.plant()) continue;  // not on this system
        std::vector<std::string> expected = EntryNames(d);
        if (overwrite == 0) expected.push_back("dst");
        std::sort(expected.begin(), expected.end());
        faults::forceNamedNewFiles(kind.named);
        faults::injectRandomValues(values);
        EXPECT_EQ(Copy(Backslashed(dir_ / "d/dst"), overwrite), 1);
        EXPECT_EQ(ReadFile(dir_ / "d/dst"), content_);
        // Everything planted is still there, as it was; nothing of the copy's is left.
        EXPECT_EQ(EntryNames(d), expected);
        EXPECT_EQ(ReadFile(dir_ / "victim"), "the victim");
        if (plant.planted == 100) {
          EXPECT_EQ(ReadFile(d + "/" + nameAt(99)), "leftover");
        }
      }
    }
  }
}

TEST_F(NewFiles, ADestinationThatAppearsBeforeThePublicationIsReplacedOnlyWithTheFlag) {
  for (const auto& kind : kKinds) {
    for (const int overwrite : {0, 1}) {
      SCOPED_TRACE(std::string(kind.label) + ", flag " + std::to_string(overwrite));
      Reset(false);
      faults::forceNamedNewFiles(kind.named);
      bool ran = false;
      // The destination is absent when the copy looks, and there when it publishes.
      faults::runBeforePublishing([&] {
        ran = true;
        WriteFile(dir_ / "d/dst", "planted");
      });
      EXPECT_EQ(Copy(Backslashed(dir_ / "d/dst"), overwrite), overwrite);
      EXPECT_TRUE(ran);
      EXPECT_EQ(ReadFile(dir_ / "d/dst"), overwrite != 0 ? content_ : std::string("planted"));
      EXPECT_EQ(EntryNames(dir_ / "d"), std::vector<std::string>{"dst"});
    }
  }
}

TEST_F(NewFiles, ADestinationUnderADirectoryPathNearTheSystemLimit) {
  if (lindqar::test::IsWindows()) GTEST_SKIP() << "the Windows path limit is a different one";
  // A directory path of 4088 bytes: with "/dst" the destination is 4092, just below
  // PATH_MAX (4096), while a temporary name in that directory would not be.
  std::string deep = dir_.path();
  while (4088 - deep.size() > 256) deep += "/" + std::string(200, 'x');
  deep += "/" + std::string(4088 - deep.size() - 1, 'x');  // at most 255 bytes, as a name may be
  ASSERT_EQ(deep.size(), 4088u);
  fs::create_directories(deep);
  for (const auto& kind : kKinds) {
    for (const int overwrite : {0, 1}) {
      SCOPED_TRACE(std::string(kind.label) + ", flag " + std::to_string(overwrite));
      faults::forceNamedNewFiles(kind.named);
      EXPECT_EQ(Copy(Backslashed(deep) + "\\dst", overwrite), 1);  // flag 1: over the copy of flag 0
      EXPECT_EQ(ReadFile(deep + "/dst"), content_);
      EXPECT_EQ(EntryNames(deep), std::vector<std::string>{"dst"});
      if (overwrite != 0) fs::remove(deep + "/dst");
    }
  }
}

}  // namespace
