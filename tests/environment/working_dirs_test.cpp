// SPDX-License-Identifier: MIT
// The working-directory list on real directories: WDIR, the search, the first writable entry.
#include <lindqar/environment.h>
#include <lindqar/frame.h>
#include <lindqar/paths.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/environment/fresh_process.h"
#include "tests/environment/search_path_fixture.h"
#include "tests/support/fixtures.h"
#include "tests/support/real_faults.h"
#include "tests/support/separators.h"

namespace {

using lindqar::test::Backslashed;
using lindqar::test::InFreshProcess;
using lindqar::test::MakeDir;
using lindqar::test::PathExists;
using lindqar::test::ScopedCwd;
using lindqar::test::ScopedEnv;
using lindqar::test::TempDir;
using lindqar::test::WriteFile;

using Strings = std::vector<std::string>;

// Copies g_slWdir in list order so that a test can compare it whole. GetNext returns the entry at
// pos and moves pos on; pos becomes null after the last entry, which ends the loop.
Strings Entries() {
  Strings entries;
  for (POSITION pos = lindqar::g_slWdir.GetHeadPosition(); pos != nullptr;) {
    entries.push_back(lindqar::g_slWdir.GetNext(pos).str());
  }
  return entries;
}

// Fills the list from a "WDIR" made of the given directories.
void Init(const Strings& dirs) {
  // Joins with ";" only once something has been written: {"a", "b"} gives "a;b" and {"a", ""}
  // gives "a;". An empty string in first place would leave no separator behind, so a test that
  // needs an empty entry puts it later.
  std::string wdir;
  for (const std::string& dir : dirs) wdir += (wdir.empty() ? "" : ";") + dir;
  // The variable has to be set while qevInitWdirs reads it. The entries stay in g_slWdir after
  // this returns, and the searches work from that list.
  ScopedEnv env("WDIR", wdir);
  lindqar::qevInitWdirs();
}

// The every-hit search, into a vector that held something before.
Strings All(const std::string& name, bool isDirectory, bool inCurrentDir) {
  // The old element must be gone afterwards: the search replaces the vector's content and does not
  // append, so a search without hits gives an empty vector.
  Strings found{"left over"};
  lindqar::qevSearchWdirs(found, name, isDirectory, inCurrentDir);
  return found;
}

using WorkingDirs = lindqar::test::SearchPathTest;

// The entries are compared as text and need not exist on disk: splitting and normalising neither
// check for a directory nor drop a repeated one.
TEST_F(WorkingDirs, InitSplitsWdirAndNormalisesEachEntry) {
  struct Case {
    const char* name;
    std::optional<std::string> wdir;
    Strings expected;
  } cases[] = {
      {"unset", std::nullopt, {}},
      {"empty", std::string(), {}},
      {"slashes and one trailing separator", std::string("C:/a/;D:\\b"), {"C:\\a", "D:\\b"}},
      {"blanks before an item go, after it stay", std::string("  C:\\a ;\tD:\\b"), {"C:\\a ", "D:\\b"}},
      {"a run of ; is one cut", std::string("C:\\a;;;D:\\b"), {"C:\\a", "D:\\b"}},
      {"a trailing ; gives an empty entry", std::string("C:\\a;"), {"C:\\a", ""}},
      {"a leading ; gives an empty entry", std::string(";C:\\a"), {"", "C:\\a"}},
      {"roots keep their backslash", std::string("C:\\;C:/;\\"), {"C:\\", "C:\\", "\\"}},
      {"only one trailing backslash goes", std::string("a\\\\"), {"a\\"}},
      {"duplicates and missing directories stay", std::string("X:\\none;X:\\none"), {"X:\\none", "X:\\none"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts with an entry already in the list. It must be gone even when WDIR is unset
    // or empty, so initialising replaces the list and does not add to it.
    lindqar::g_slWdir.AddTail("stale entry");
    ScopedEnv env("WDIR", c.wdir);
    lindqar::qevInitWdirs();
    EXPECT_EQ(Entries(), c.expected);
  }
}

// Only w2 and w4 hold f.txt and d. The single search stops at the first of them in list order,
// while the every-hit search goes on and reports both.
TEST_F(WorkingDirs, FileAndDirectoryCandidatesAlongTheList) {
  const std::string w1 = root_ / "w1", w2 = root_ / "w2", w3 = root_ / "w3", w4 = root_ / "w4";
  for (const std::string& w : {w1, w2, w3, w4}) MakeDir(w);
  WriteFile(w2 + "/f.txt", "2");
  WriteFile(w4 + "/f.txt", "4");
  MakeDir(w2 + "/d");
  MakeDir(w4 + "/d");
  MakeDir(w3 + "/sub");
  WriteFile(w3 + "/sub/g.txt", "g");
  // The missing directory and w3, which has neither f.txt nor d, lie between the two hits, so the
  // every-hit search must pass over both to reach w4.
  Init({w1, w2, root_ / "missing", w3, w4});

  EXPECT_EQ(lindqar::qevSearchWdirs("f.txt", 0, 0).str(), Backslashed(w2) + "\\f.txt");
  EXPECT_EQ(All("f.txt", false, false), (Strings{Backslashed(w2) + "\\f.txt", Backslashed(w4) + "\\f.txt"}));
  // A directory candidate ends with a backslash.
  EXPECT_EQ(lindqar::qevSearchWdirs("d", 1, 0).str(), Backslashed(w2) + "\\d\\");
  EXPECT_EQ(All("d", true, false), (Strings{Backslashed(w2) + "\\d\\", Backslashed(w4) + "\\d\\"}));
  // A file is not a directory, and a directory counts as a file.
  EXPECT_EQ(lindqar::qevSearchWdirs("f.txt", 1, 0).str(), "");
  EXPECT_EQ(lindqar::qevSearchWdirs("d", 0, 0).str(), Backslashed(w2) + "\\d");
  // The name is appended as it stands, sub-folders included.
  EXPECT_EQ(lindqar::qevSearchWdirs("sub\\g.txt", 0, 0).str(), Backslashed(w3) + "\\sub\\g.txt");
  EXPECT_EQ(lindqar::qevSearchWdirs("absent", 0, 0).str(), "");
  EXPECT_EQ(All("absent", false, false), Strings{});
}

// The same names exist in the current directory and in the one list entry, so the path returned
// tells which was tried first. The spelling tells them apart too: a directory hit ends with "/"
// from the current directory and with a backslash from the list.
TEST_F(WorkingDirs, CurrentDirectoryComesFirstAndEndsADirectoryWithASlash) {
  const std::string w = root_ / "w";
  MakeDir(w);
  WriteFile(w + "/f.txt", "w");
  MakeDir(w + "/d");
  // Left empty, so that under the prefix the list entry has nothing to offer, although w itself
  // holds both names.
  MakeDir(w + "/rel7");
  const std::string cwd = root_ / "cwd";
  MakeDir(cwd + "/d");
  WriteFile(cwd + "/f.txt", "cwd");
  Init({w});
  lindqar::qevSetVersionPrefix("rel7");

  ScopedCwd inCwd(cwd);
  CString here;
  lindqar::qevGetCWD(here);
  // The expected paths start from the text qevGetCWD gives, which need not be spelt like the path
  // passed to ScopedCwd.
  const std::string c = here.str();
  // The current directory is tried without the prefix; the list with it.
  EXPECT_EQ(lindqar::qevSearchWdirs("f.txt", 0, 1).str(), c + "\\f.txt");
  EXPECT_EQ(lindqar::qevSearchWdirs("d", 1, 1).str(), c + "\\d/");
  // The candidate here is w\rel7\f.txt, which does not exist; w\f.txt is not tried as a fallback.
  EXPECT_EQ(lindqar::qevSearchWdirs("f.txt", 0, 0).str(), "");
  lindqar::qevSetVersionPrefix("");
  EXPECT_EQ(All("f.txt", false, true), (Strings{c + "\\f.txt", Backslashed(w) + "\\f.txt"}));
  EXPECT_EQ(All("d", true, true), (Strings{c + "\\d/", Backslashed(w) + "\\d\\"}));
}

// A root entry keeps its backslash, so the name follows a second one ("C:\\f"); an empty
// entry gives "\f", the name from the root of the current drive. The system reads both.
TEST_F(WorkingDirs, RootAndEmptyEntriesPutABackslashBeforeTheName) {
  WriteFile(root_ / "f.txt", "x");
  const std::string full = Backslashed(root_ / "f.txt");
  // Cuts just after the first backslash: "C:\t\f.txt" gives 3, so the root is "C:\" and the name
  // "t\f.txt"; "\t\f.txt" gives 1, so the root is "\".
  const std::size_t afterRoot = full.find('\\') + 1;
  const std::string rootEntry = full.substr(0, afterRoot);  // "\" or "C:\"
  const std::string name = full.substr(afterRoot);          // the rest, below the root
  ScopedCwd inRoot(root_.path());                           // the drive of the empty entry
  Init({root_.path().substr(0, afterRoot), ""});
  // Asserted because the expected paths below are built from these two entries. A root written as
  // "/" has become a backslash by now, as in the splitting test.
  ASSERT_EQ(Entries(), (Strings{rootEntry, ""}));
  EXPECT_EQ(lindqar::qevSearchWdirs(name.c_str(), 0, 0).str(), rootEntry + "\\" + name);
  EXPECT_EQ(All(name, false, false), (Strings{rootEntry + "\\" + name, "\\" + name}));
}

// Hits are not merged by place: the same d is reported once through the current directory and once
// for each of the two equal entries.
TEST_F(WorkingDirs, TheCurrentDirectoryAndARepeatedEntryGiveAHitEach) {
  const std::string w = root_ / "w";
  MakeDir(w + "/d");
  Init({w, w});
  ScopedCwd inW(w);
  CString here;
  lindqar::qevGetCWD(here);
  EXPECT_EQ(All("d", true, true), (Strings{here.str() + "\\d/", Backslashed(w) + "\\d\\", Backslashed(w) + "\\d\\"}));
}

// a has f.txt both directly and under rel7, b only under rel7. With the prefix both give a hit;
// without it only a does, and with its plain file, so neither form falls back to the other.
TEST_F(WorkingDirs, VersionPrefixGoesBetweenDirectoryAndName) {
  const std::string a = root_ / "a", b = root_ / "b";
  MakeDir(a + "/rel7/d");
  MakeDir(b + "/rel7");
  WriteFile(a + "/f.txt", "plain");
  WriteFile(a + "/rel7/f.txt", "prefixed");
  WriteFile(b + "/rel7/f.txt", "b");
  Init({a, b});

  lindqar::qevSetVersionPrefix("rel7");
  EXPECT_EQ(lindqar::qevGetVersionPrefix().str(), "rel7");
  EXPECT_EQ(lindqar::g_versionPrefix.str(), "rel7");
  EXPECT_EQ(lindqar::qevSearchWdirs("f.txt", 0, 0).str(), Backslashed(a) + "\\rel7\\f.txt");
  EXPECT_EQ(lindqar::qevSearchWdirs("d", 1, 0).str(), Backslashed(a) + "\\rel7\\d\\");
  EXPECT_EQ(All("f.txt", false, false), (Strings{Backslashed(a) + "\\rel7\\f.txt", Backslashed(b) + "\\rel7\\f.txt"}));

  // An empty prefix is no prefix at all.
  lindqar::qevSetVersionPrefix("");
  EXPECT_EQ(lindqar::qevGetVersionPrefix().str(), "");
  EXPECT_EQ(lindqar::qevSearchWdirs("f.txt", 0, 0).str(), Backslashed(a) + "\\f.txt");
  EXPECT_EQ(All("f.txt", false, false), Strings{Backslashed(a) + "\\f.txt"});
}

// These entries go straight into the list and skip the normalising in qevInitWdirs, so the search
// result starts with the entry's own separators.
TEST_F(WorkingDirs, EntriesAddedByAHostAreUsedUnchanged) {
  const std::string w = root_ / "w";
  MakeDir(w);
  WriteFile(w + "/f.txt", "w");
  // A trailing separator is kept, so the candidate has two; the system reads that as one.
  const std::string entry = w + lindqar::test::Separator();
  lindqar::qevGetWdirs().AddTail(entry.c_str());
  EXPECT_EQ(lindqar::qevSearchWdirs("f.txt", 0, 0).str(), entry + "\\f.txt");
  EXPECT_EQ(All("f.txt", false, false), Strings{entry + "\\f.txt"});
}

// Nothing is added to the list here, so the file next to the process is found only when the third
// argument asks for the current directory.
TEST_F(WorkingDirs, WithoutAListOnlyTheCurrentDirectoryCanHit) {
  WriteFile(root_ / "f.txt", "x");
  ScopedCwd inRoot(root_.path());
  EXPECT_EQ(lindqar::qevSearchWdirs("f.txt", 0, 0).str(), "");
  EXPECT_EQ(All("f.txt", false, false), Strings{});
  EXPECT_NE(lindqar::qevSearchWdirs("f.txt", 0, 1).str(), "");
}

// The list is ordered so that each entry is a reason to go on: a missing directory, a plain file,
// then ".", which flag 0 accepts and flag 1 skips in favour of w.
TEST_F(WorkingDirs, FirstWritablePassesOverMissingFilesAndDotByFlag) {
  const std::string file = root_ / "file";
  WriteFile(file, "not a directory");
  const std::string w = root_ / "w";
  MakeDir(w);
  const std::string cwd = root_ / "cwd";
  MakeDir(cwd);
  ScopedCwd inCwd(cwd);
  ScopedEnv home("ZAV_HOME", std::nullopt);
  Init({root_ / "missing", file, ".", w});

  EXPECT_EQ(lindqar::qevGetFirstWritableWdir(0).str(), ".");
  EXPECT_EQ(lindqar::qevGetFirstWritableWdir(1).str(), Backslashed(w));
  // The probe leaves nothing behind.
  EXPECT_FALSE(PathExists(cwd + "/qoxxtest.999"));
  // Both places were probed by the calls above, "." being cwd, so both are checked for the probe's
  // file.
  EXPECT_FALSE(PathExists(w + "/qoxxtest.999"));

  // With w gone, flag 1 has no candidate left. An empty string is the answer for that as well as
  // for an empty list, so callers have to test for it.
  Init({root_ / "missing", file, "."});
  EXPECT_EQ(lindqar::qevGetFirstWritableWdir(1).str(), "");
  lindqar::g_slWdir.RemoveAll();
  EXPECT_EQ(lindqar::qevGetFirstWritableWdir(0).str(), "");
}

TEST_F(WorkingDirs, FirstWritablePassesOverADirectoryThatRefusesFiles) {
  const std::optional<std::string> locked = lindqar::test::UnwritableDirectory();
  if (!locked) GTEST_SKIP() << "no directory on this system refuses new files";
  const std::string w = root_ / "w";
  MakeDir(w);
  lindqar::qevGetWdirs().AddTail(locked->c_str());
  // Asked before w is added: the empty result shows that the locked directory itself was turned
  // down, not merely outranked.
  EXPECT_EQ(lindqar::qevGetFirstWritableWdir(0).str(), "");
  lindqar::qevGetWdirs().AddTail(w.c_str());
  // Compared with w as it stands, not with its backslashed form, because AddTail stored it
  // unchanged.
  EXPECT_EQ(lindqar::qevGetFirstWritableWdir(0).str(), w);
}

// The installation root is read once per process: these run in a fresh one each.
TEST(FirstWritableWdir, NeverPicksTheStandardFolderOfTheInstallRoot) {
  InFreshProcess([] {
    TempDir root;
    const std::string inst = root / "inst";
    MakeDir(inst + "/standard");
    const std::string w = root / "w";
    MakeDir(w);
    ScopedEnv home("ZAV_HOME", Backslashed(inst));
    // The standard folder exists and comes first, so position alone would pick it. The result must
    // be w, in the backslashed form that Init gave it.
    Init({inst + "/standard", w});
    EXPECT_EQ(lindqar::qevGetFirstWritableWdir(0).str(), Backslashed(w));
  });
}

TEST(FirstWritableWdir, ExcludesByTextNotByPlace) {
  InFreshProcess([] {
    TempDir root;
    const std::string inst = root / "inst";
    MakeDir(inst + "/standard");
    // The root's trailing backslash makes the excluded text differ from the entry.
    ScopedEnv home("ZAV_HOME", Backslashed(inst) + "\\");
    // The standard folder is the only entry, so a non-empty result can only mean that it was not
    // excluded. The entry has a single backslash before "standard", and the comparison does not
    // treat another spelling of the same folder as equal.
    Init({inst + "/standard"});
    EXPECT_EQ(lindqar::qevGetFirstWritableWdir(0).str(), Backslashed(inst) + "\\standard");
  });
}

}  // namespace
