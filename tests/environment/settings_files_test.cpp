// SPDX-License-Identifier: MIT
// Where the settings files are: the standard folder, user.cns, the application-data folder.
#include <lindqar/environment.h>
#include <lindqar/frame.h>
#include <lindqar/paths.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/environment/fresh_process.h"
#include "tests/environment/search_path_fixture.h"
#include "tests/support/fixtures.h"
#include "tests/support/separators.h"

namespace {

using lindqar::test::Backslashed;
using lindqar::test::InFreshProcess;
using lindqar::test::MakeDir;
using lindqar::test::PathExists;
using lindqar::test::ScopedEnv;
using lindqar::test::Slashed;
using lindqar::test::TempDir;
using lindqar::test::WriteFile;

using Strings = std::vector<std::string>;

// ---- the installation's standard folder -------------------------------------------------
// The installation root is read once per process, so each case runs in a fresh one.

TEST(StandardFolder, FilesAreFoundUnderTheInstallRootAsWritten) {
  // The root and the expected path are functions because the temporary installation is created
  // inside the child, so its path is not known when the table is built. Lambdas without captures
  // convert to these plain function pointers.
  struct Case {
    const char* name;
    std::string (*root)(const std::string& inst);
    std::string (*expected)(const std::string& inst, const char* file);
  } cases[] = {
      {"slashes become backslashes",
       [](const std::string& inst) { return Slashed(inst); },
       [](const std::string& inst, const char* file) { return Backslashed(inst) + "\\standard\\" + file; }},
      {"a trailing backslash is doubled, not merged",
       [](const std::string& inst) { return Backslashed(inst) + "\\"; },
       [](const std::string& inst, const char* file) { return Backslashed(inst) + "\\\\standard\\" + file; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InFreshProcess([&c] {
      TempDir inst;
      MakeDir(inst / "standard");
      // The / operator binds more tightly than +, so the folder is joined first and the separator
      // and file name are then appended as text.
      WriteFile(inst / "standard" + lindqar::test::Separator() + "vx_wq.cns", "cns");
      WriteFile(inst / "standard" + lindqar::test::Separator() + "vekt.ini", "ini");
      // The root has to be set before the first library call in this process, which reads it for
      // good.
      ScopedEnv home("ZAV_HOME", c.root(inst.path()));
      EXPECT_EQ(lindqar::qevGetVxCnsFilePath().str(), c.expected(inst.path(), "vx_wq.cns"));
      EXPECT_EQ(lindqar::qevGetStandardINIFilePath().str(), c.expected(inst.path(), "vekt.ini"));
    });
  }
}

TEST(StandardFolder, MissingFilesOrRootGiveEmpty) {
  InFreshProcess([] {
    TempDir inst;
    MakeDir(inst / "standard");
    // The file lies in the root itself, one level too high, so finding it would mean that the
    // search looks outside the standard folder.
    WriteFile(inst / "vx_wq.cns", "not in the standard folder");
    {
      ScopedEnv home("ZAV_HOME", std::nullopt);
      EXPECT_EQ(lindqar::qevGetVxCnsFilePath().str(), "");
      EXPECT_EQ(lindqar::qevGetStandardINIFilePath().str(), "");
    }
    ScopedEnv home("ZAV_HOME", inst.path());
    EXPECT_EQ(lindqar::qevGetVxCnsFilePath().str(), "");
    EXPECT_EQ(lindqar::qevGetStandardINIFilePath().str(), "");
  });
}

// ---- user.cns along the working directories ---------------------------------------------

using UserCns = lindqar::test::SearchPathTest;

// The three directories each hold a user.cns, but under rel7 only b has one, which separates the
// results with and without the prefix.
TEST_F(UserCns, FirstAndEveryHitInListOrderWithThePrefix) {
  const std::string a = root_ / "a", b = root_ / "b", c = root_ / "c";
  MakeDir(a + "/rel7");
  MakeDir(b + "/rel7");
  MakeDir(c);
  WriteFile(a + "/user.cns", "a");
  WriteFile(b + "/user.cns", "b");
  WriteFile(b + "/rel7/user.cns", "b7");
  WriteFile(c + "/user.cns", "c");
  {
    // Directory b is listed twice to show what happens to duplicates. The variable is needed only
    // while the list is built; the searches below use the stored list after the guard has ended.
    ScopedEnv wdir("WDIR", a + ";" + b + ";" + c + ";" + b);
    lindqar::qevInitWdirs();
  }
  EXPECT_EQ(lindqar::qevGetUserCnsFilePath().str(), Backslashed(a) + "\\user.cns");
  // The old entry must be gone afterwards: the call replaces the contents of the list and does not
  // append to them.
  Strings found{"old entry"};
  lindqar::qevGetUserCnsFilePaths(found);
  // Hits follow the order of the working directories, and b appears twice because repeated entries
  // are not merged.
  EXPECT_EQ(found,
            (Strings{Backslashed(a) + "\\user.cns",
                     Backslashed(b) + "\\user.cns",
                     Backslashed(c) + "\\user.cns",
                     Backslashed(b) + "\\user.cns"}));

  lindqar::qevSetVersionPrefix("rel7");
  // The prefix goes between the directory and the file name. The user.cns directly in a is no
  // fallback: a\rel7 has none, so the first hit is in b.
  EXPECT_EQ(lindqar::qevGetUserCnsFilePath().str(), Backslashed(b) + "\\rel7\\user.cns");
  lindqar::qevGetUserCnsFilePaths(found);
  // Directories a and c drop out, and b still counts once for each time it is listed.
  EXPECT_EQ(found, (Strings{Backslashed(b) + "\\rel7\\user.cns", Backslashed(b) + "\\rel7\\user.cns"}));
}

TEST_F(UserCns, TheCurrentDirectoryIsNotSearched) {
  WriteFile(root_ / "user.cns", "here");
  // The guard is a local, so it ends before the fixture's temporary directory is destroyed.
  lindqar::test::ScopedCwd inRoot(root_.path());
  EXPECT_EQ(lindqar::qevGetUserCnsFilePath().str(), "");
  Strings found{"old entry"};
  lindqar::qevGetUserCnsFilePaths(found);
  // The list is emptied even when nothing is found.
  EXPECT_EQ(found, Strings{});
}

// ---- the per-user application-data folder -----------------------------------------------

// The variables that name the per-user base, all set for one case (nullopt: unset).
struct AppDataEnv {
  // The members stand in the order in which the variables are tried; HOME serves only to build the
  // .local/share base when XDG_DATA_HOME gives none.
  std::optional<std::string> local, roaming, xdg, home;
};

class AppData : public ::testing::Test {
 protected:
  // Sets the variables of `env` for the life of the returned guards.
  struct Scope {
    // All four variables are controlled together, so a value from the machine running the test
    // cannot supply a base that the case does not name.
    ScopedEnv local, roaming, xdg, home;
  };
  // The caller must keep the returned pointer: dropping it ends the guards at once.
  static std::unique_ptr<Scope> Set(const AppDataEnv& env) {
    // The braces construct each guard in place inside the new object, so no guard is copied or
    // moved.
    return std::unique_ptr<Scope>(new Scope{
        {"LOCALAPPDATA", env.local}, {"APPDATA", env.roaming}, {"XDG_DATA_HOME", env.xdg}, {"HOME", env.home}});
  }
  TempDir root_;
};

// Checks which variable supplies the base, how the sub-folder is appended, and that the folder
// then exists.
TEST_F(AppData, TheReleaseFolderUnderTheFirstBaseThatIsSet) {
  const std::string local = root_ / "local", roaming = root_ / "roaming", xdg = root_ / "xdg";
  for (const std::string& d : {local, roaming, xdg}) MakeDir(d);
  const std::string home = root_ / "home";  // no .local/share yet: the fallback makes it
  // Where this fallback does not exist, the cases that have only XDG_DATA_HOME or HOME expect no
  // folder.
  const bool xdgFallback = lindqar::test::HasXdgDataFallback();
  struct Case {
    const char* name;
    AppDataEnv env;
    const char* subFolder;
    // A base from LOCALAPPDATA or APPDATA is expected exactly as written, one from XDG_DATA_HOME
    // or HOME with its slashes turned into backslashes.
    std::string expected;  // empty: no folder
  } cases[] = {
      {"LOCALAPPDATA first", {local, roaming, xdg, home}, "logs", local + "\\Quorvane\\7.9.3KELV\\logs"},
      {"then APPDATA", {std::nullopt, roaming, xdg, home}, "logs", roaming + "\\Quorvane\\7.9.3KELV\\logs"},
      {"an empty LOCALAPPDATA counts as unset",
       {std::string(), roaming, {}, {}},
       "",
       roaming + "\\Quorvane\\7.9.3KELV"},
      {"no sub-folder, no trailing backslash", {local, {}, {}, {}}, "", local + "\\Quorvane\\7.9.3KELV"},
      {"a sub-folder of several levels", {local, {}, {}, {}}, "a\\b\\c", local + "\\Quorvane\\7.9.3KELV\\a\\b\\c"},
      {"XDG_DATA_HOME after both",
       {std::nullopt, std::nullopt, xdg, home},
       "logs",
       xdgFallback ? Backslashed(xdg) + "\\Quorvane\\7.9.3KELV\\logs" : ""},
      {"a relative XDG_DATA_HOME is ignored",
       {std::nullopt, std::nullopt, std::string("rel/data"), home},
       "",
       xdgFallback ? Backslashed(home) + "\\.local\\share\\Quorvane\\7.9.3KELV" : ""},
      {"an empty XDG_DATA_HOME is ignored",
       {std::nullopt, std::nullopt, std::string(), home},
       "logs",
       xdgFallback ? Backslashed(home) + "\\.local\\share\\Quorvane\\7.9.3KELV\\logs" : ""},
      {"no base at all", {std::nullopt, std::nullopt, std::nullopt, std::nullopt}, "logs", ""},
  };
  // The release supplies one folder level of the result, so it is set for all cases.
  ScopedEnv version("ZAV_VERSION", std::string("7.9.3KELV"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The guards end with each pass of the loop, before the next case sets its own variables.
    const auto scope = Set(c.env);
    // The location names the same folder, before it is made.
    EXPECT_EQ(lindqar::qevGetAppDataLocation(c.subFolder).str(), c.expected);
    EXPECT_EQ(lindqar::qevGetAppDataPath(c.subFolder).str(), c.expected);
    if (!c.expected.empty()) {
      // The returned text itself, backslashes included, must name an existing folder for the
      // library.
      EXPECT_EQ(lindqar::qevDirectoryExists(c.expected.c_str()), 1) << c.expected;
    }
  }
  // The three levels below the base were created.
  EXPECT_TRUE(PathExists(local + "/Quorvane/7.9.3KELV/logs"));
  // The sub-folder a\b\c must become three nested folders on disk, not one folder with backslashes
  // in its name.
  EXPECT_TRUE(PathExists(local + "/Quorvane/7.9.3KELV/a/b/c"));
}

TEST_F(AppData, NoReleaseOrAFolderThatCannotBeMadeGivesEmpty) {
  const std::string local = root_ / "local";
  MakeDir(local);
  {
    const auto scope = Set({local, {}, {}, {}});
    ScopedEnv version("ZAV_VERSION", std::nullopt);
    EXPECT_EQ(lindqar::qevGetAppDataPath("logs").str(), "");
    // Without a release not even the first level below the base is made.
    EXPECT_FALSE(PathExists(local + "/Quorvane"));
  }
  ScopedEnv version("ZAV_VERSION", std::string("1.0VY"));
  // A file stands where the release folder should be.
  MakeDir(local + "/Quorvane");
  // A plain file with the release's name blocks that level, so the call fails with a sub-folder
  // and also without one.
  WriteFile(local + "/Quorvane/1.0VY", "in the way");
  const auto scope = Set({local, {}, {}, {}});
  EXPECT_EQ(lindqar::qevGetAppDataPath("logs").str(), "");
  EXPECT_EQ(lindqar::qevGetAppDataPath("").str(), "");
  // The location is still named: only making it fails.
  EXPECT_EQ(lindqar::qevGetAppDataLocation("").str(), local + "\\Quorvane\\1.0VY");

  // A sub-folder name too long for any file system: the levels made before it stay.
  ScopedEnv other("ZAV_VERSION", std::string("9.3TRAQ"));
  // 300 characters exceed the 255 that common file systems allow for a single name, so only the
  // last level fails.
  EXPECT_EQ(lindqar::qevGetAppDataPath(std::string(300, 'n').c_str()).str(), "");
  // A failed call does not remove the levels it has already made.
  EXPECT_TRUE(PathExists(local + "/Quorvane/9.3TRAQ"));
}

// Checks two things for each base: the text handed back keeps its separators, and the folders are
// really made on disk.
TEST_F(AppData, ABaseWrittenWithSlashesGetsEveryMissingLevel) {
  // The middle levels of the base are missing too; the text is handed back as written.
  const std::string slashed = Slashed(root_ / "s/new1/new2"), mixed = Slashed(root_ / "m") + "/new1\\new2";
  // Only s and m exist at the start, so new1 and new2 must be made along with the levels below
  // them. The second case finds them already made by the first and lacks only r and what follows.
  MakeDir(root_ / "s");
  MakeDir(root_ / "m");
  struct Case {
    const char* name;
    AppDataEnv env;
    // The base keeps its slashes and only the appended part has backslashes, so a base ending in
    // new2/r is followed directly by a backslash.
    std::string expected;
    std::string made;  // system form
  } cases[] = {
      {"LOCALAPPDATA with slashes",
       {slashed, {}, {}, {}},
       slashed + "\\Quorvane\\7.9.3KELV\\logs",
       root_ / "s/new1/new2/Quorvane/7.9.3KELV/logs"},
      {"APPDATA with slashes",
       {std::nullopt, slashed + "/r", {}, {}},
       slashed + "/r\\Quorvane\\7.9.3KELV\\logs",
       root_ / "s/new1/new2/r/Quorvane/7.9.3KELV/logs"},
      {"both separators",
       {mixed, {}, {}, {}},
       mixed + "\\Quorvane\\7.9.3KELV\\logs",
       root_ / "m/new1/new2/Quorvane/7.9.3KELV/logs"},
  };
  ScopedEnv version("ZAV_VERSION", std::string("7.9.3KELV"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto scope = Set(c.env);
    EXPECT_EQ(lindqar::qevGetAppDataPath("logs").str(), c.expected);
    // The path is checked with slashes only, so each part must exist as a folder level of its own.
    EXPECT_TRUE(PathExists(Slashed(c.made))) << c.made;
  }
}

// Unlike the path call, which makes the folders, the location call only builds the text.
TEST_F(AppData, TheLocationCreatesNothing) {
  const std::string local = root_ / "local";
  MakeDir(local);
  const auto scope = Set({local, {}, {}, {}});
  ScopedEnv version("ZAV_VERSION", std::string("7.9.3KELV"));
  EXPECT_EQ(lindqar::qevGetAppDataLocation("logs").str(), local + "\\Quorvane\\7.9.3KELV\\logs");
  // Even the first level below the base must be absent, so no part of the path was made.
  EXPECT_FALSE(PathExists(local + "/Quorvane"));
}

}  // namespace
