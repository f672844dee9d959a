// SPDX-License-Identifier: MIT
// Path text: every function by its table of cases, then one list of awkward paths run
// through all of them. Pure text, so every expectation holds on every system.
#include <lindqar/paths.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lindqar::qevBreakPath;
using lindqar::qevComparePaths;
using lindqar::qevConvertPath;
using lindqar::qevDnpath;
using lindqar::qevGetDir;
using lindqar::qevIsRoot;
using lindqar::qevMakePath;
using lindqar::qevReplaceExt;
using lindqar::qevReplaceReservedCharacters;
using lindqar::qevSplitPath;
using lindqar::qevUppath;

// Runs the path functions on literal text and compares each result exactly, with S turning a
// CString into a std::string for the comparison. Each function has a table of cases, and separate
// tests cover null pointers and outputs that are also inputs. The tables depend on one another in
// meaning: the results for qevGetDir and qevReplaceExt follow from how qevBreakPath cuts and
// qevMakePath joins. The last test feeds one shared list through the functions and checks general
// properties, such as lengths and prefixes, in place of exact results.
std::string S(const CString& text) { return text.str(); }

// ---- qevConvertPath ----------------------------------------------------------------------

struct ConvertCase {
  const char* in;
  const char* out;
};

// The CString form and the char buffer form share one table, so a change to one that the other
// lacks shows up here.
TEST(ConvertPath, BothFormsGiveTheNormalForm) {
  const ConvertCase cases[] = {
      {"a/b/", "a\\b"},
      {"a\\\\", "a\\"},  // only one trailing backslash goes
      {"C:/", "C:\\"},   // a root keeps its backslash
      {"/", "\\"},
      {"C:", "C:"},
      {"C:\\\\", "C:\\\\"},
      {"\\\\", "\\\\"},
      {"\\\\server\\share\\", "\\\\server\\share"},
      {"x/y\\", "x\\y"},
      {"a\\b", "a\\b"},
      {"", ""},
  };
  for (const ConvertCase& c : cases) {
    SCOPED_TRACE(c.in);
    CString path = c.in;
    qevConvertPath(path);
    EXPECT_EQ(S(path), c.out);

    // For "a/b/" the buffer is "a/b/", a zero byte and "tail". The text shrinks to "a\b", but
    // "tail" must still start at offset 5, counted from the length of the input and not of the
    // result.
    std::string buffer = std::string(c.in) + '\0' + "tail";  // bytes after the text stay
    qevConvertPath(&buffer[0]);
    EXPECT_STREQ(buffer.c_str(), c.out);
    EXPECT_EQ(buffer.substr(std::string(c.in).size() + 1), "tail");
  }
}

// The cast selects the buffer form. Returning without a crash is the whole check.
TEST(ConvertPath, NullBufferIsLeftAlone) { qevConvertPath(static_cast<char*>(nullptr)); }

// ---- qevIsRoot ---------------------------------------------------------------------------

TEST(IsRoot, RootsAreColonEndingsOrBackslashesOnly) {
  // The cases fit one rule: drop the trailing backslashes, and the path is a root if nothing is
  // left or the rest ends in a colon. "C:\\" with two backslashes leaves "C:" and is a root;
  // "\\server" leaves a name and is not.
  const struct {
    const char* path;
    int root;
  } cases[] = {
      {"", 1},
      {"\\", 1},
      {"\\\\\\", 1},
      {"C:", 1},
      {"C:\\", 1},
      {"C:\\\\", 1},
      {"x:", 1},
      {":", 1},
      {"C:\\x", 0},
      {"\\\\server", 0},
      {"/", 0},
      {"C:/", 0},  // the slash is an ordinary character here
      {"a", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(qevIsRoot(c.path), c.root);
  }
}

// ---- qevSplitPath ------------------------------------------------------------------------

struct SplitCase {
  const char* path;
  const char* parent;
  const char* last;
};

// Trailing backslashes go first, then the last backslash cuts, and the run of backslashes at the
// cut is dropped from the parent. So "a\\b\\" becomes "a\\b", then "a" and "b". A parent that
// would be backslashes only is kept whole.
TEST(SplitPath, CutsAtTheLastBackslash) {
  const SplitCase cases[] = {
      {"C:\\dir\\x", "C:\\dir", "x"},
      {"C:\\x", "C:", "x"},
      {"\\x", "\\", "x"},  // a parent of backslashes only stays whole
      {"\\\\x", "\\\\", "x"},
      {"\\\\server\\share", "\\\\server", "share"},
      {"x\\", "", "x"},
      {"C:\\", "", "C:"},
      {"", "", ""},
      {"\\\\", "\\\\", ""},
      {"a\\\\b\\\\", "a", "b"},
      {"a/b", "", "a/b"},  // slashes do not cut
      {"x", "", "x"},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.path);
    // Starting from "old" shows that an empty result was really written and not just left over.
    std::string parent = "old", last = "old";
    qevSplitPath(c.path, parent, last);
    EXPECT_EQ(parent, c.parent);
    EXPECT_EQ(last, c.last);
  }
}

TEST(SplitPath, OutputMayBeTheInput) {
  std::string path = "C:\\dir\\x";
  std::string last;
  // The parent overwrites the text that the last component is also cut from, so both must be
  // worked out before the input is lost.
  qevSplitPath(path, path, last);
  EXPECT_EQ(path, "C:\\dir");
  EXPECT_EQ(last, "x");
}

// ---- qevBreakPath ------------------------------------------------------------------------

struct BreakCase {
  std::string path;
  const char* drive;
  const char* directory;
  const char* name;
  const char* extension;
};

// Separators stay with the directory and the dot stays with the extension, so the four parts
// joined give the path back: "C:" + "\dir\" + "f" + ".txt". The extension starts at the last dot
// after the last separator, which makes all of ".profile" an extension with an empty name.
TEST(BreakPath, DriveDirectoryNameExtension) {
  const BreakCase cases[] = {
      {"C:\\dir\\f.txt", "C:", "\\dir\\", "f", ".txt"},
      {"C:\\dir.x\\name", "C:", "\\dir.x\\", "name", ""},  // a dot in the directory does not count
      {"a.b.c", "", "", "a.b", ".c"},
      {"x:y", "x:", "", "y", ""},  // any character before the colon is a drive
      {".profile", "", "", "", ".profile"},
      {"\\\\server\\share\\f", "", "\\\\server\\share\\", "f", ""},
      {"a/b\\c/d.e", "", "a/b\\c/", "d", ".e"},  // both separators cut
      {"C:f.txt", "C:", "", "f", ".txt"},
      {"C:", "C:", "", "", ""},
      {"dir\\", "", "dir\\", "", ""},
      {"", "", "", "", ""},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.path);
    CString drive = "old", directory = "old", name = "old", extension = "old";
    qevBreakPath(c.path.c_str(), &drive, &directory, &name, &extension);
    EXPECT_EQ(S(drive), c.drive);
    EXPECT_EQ(S(directory), c.directory);
    EXPECT_EQ(S(name), c.name);
    EXPECT_EQ(S(extension), c.extension);
  }
}

TEST(BreakPath, APartLongerThanItsPlaceEmptiesAllFour) {
  // One backslash, 257 letters and one backslash make 259 characters, the longest directory that
  // fits. The name has the same limit of 259; the extension may have 255, its dot included.
  const std::string dir259 = "\\" + std::string(257, 'd') + "\\";
  const std::string name259(259, 'n');
  const std::string ext255 = "." + std::string(254, 'e');
  const struct {
    const char* label;
    std::string path;
    bool fits;
  } cases[] = {
      {"directory of 259", "C:" + dir259 + "f.x", true},
      {"directory of 260", "C:\\" + std::string(258, 'd') + "\\f.x", false},
      {"name of 259", "C:\\" + name259 + ".x", true},
      {"name of 260", "C:\\" + name259 + "n.x", false},
      {"extension of 255", "C:\\f" + ext255, true},
      {"extension of 256", "C:\\f" + ext255 + "e", false},
      {"10,000 characters", std::string(10000, 'p'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    CString drive = "old", directory = "old", name = "old", extension = "old";
    qevBreakPath(c.path.c_str(), &drive, &directory, &name, &extension);
    if (c.fits) {
      EXPECT_EQ(S(drive) + S(directory) + S(name) + S(extension), c.path);
    } else {
      // One part that is too long also clears those that would fit: even the drive "C:" comes back
      // empty.
      EXPECT_EQ(S(drive) + S(directory) + S(name) + S(extension), "");
      EXPECT_EQ(S(drive), "");
    }
  }
}

TEST(BreakPath, NullPointersSkipTheirParts) {
  CString name = "old";
  qevBreakPath("C:\\dir\\f.txt", nullptr, nullptr, &name, nullptr);
  EXPECT_EQ(S(name), "f");
  qevBreakPath("C:\\dir\\f.txt", nullptr, nullptr, nullptr, nullptr);
}

TEST(BreakPath, OutputMayBeTheInput) {
  CString path = "C:\\dir\\f.txt";
  CString extension;
  // The name replaces the input with "f", and the extension must still come from the original
  // text.
  qevBreakPath(path, nullptr, nullptr, &path, &extension);
  EXPECT_EQ(S(path), "f");
  EXPECT_EQ(S(extension), ".txt");
}

// ---- qevMakePath -------------------------------------------------------------------------

struct MakeCase {
  // Any part may be null, which gives the same result as an empty string.
  const char* drive;
  const char* directory;
  const char* name;
  const char* extension;
  const char* out;
};

// The drive and the directory each gain a trailing backslash unless they have one. The directory
// and the name each lose one leading backslash when something precedes them. Thus "C:" becomes
// "C:\", "\dir\" adds "dir\", and "f" and ".txt" follow as they are.
TEST(MakePath, JoinsThePartsWithBackslashes) {
  const MakeCase cases[] = {
      {nullptr, nullptr, nullptr, nullptr, ""},
      {"", "", "", "", ""},
      {nullptr, "\\dir", nullptr, nullptr, "\\dir\\"},  // nothing precedes: the backslash stays
      {"C:", "\\dir\\", "f", ".txt", "C:\\dir\\f.txt"},
      {"C:", nullptr, nullptr, nullptr, "C:\\"},
      {"C:\\", "dir", nullptr, nullptr, "C:\\dir\\"},
      {nullptr, nullptr, "file", ".txt", "file.txt"},
      {nullptr, nullptr, "file", "txt", "filetxt"},  // no dot is added
      {"C:", nullptr, "\\n", nullptr, "C:\\n"},
      {nullptr, nullptr, "\\n", nullptr, "\\n"},
      {nullptr, "d", "\\\\n", nullptr, "d\\\\n"},    // only one leading backslash goes
      {"C:/", "d/", nullptr, nullptr, "C:/\\d/\\"},  // slashes are ordinary text
      {nullptr, "/dir", nullptr, nullptr, "/dir\\"},
      {"", "dir", "", ".x", "dir\\.x"},
  };
  for (const MakeCase& c : cases) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(S(qevMakePath(c.drive, c.directory, c.name, c.extension)), c.out);
  }
}

TEST(MakePath, RebuildsWhatBreakPathCut) {
  const struct {
    const char* path;
    const char* rebuilt;
  } cases[] = {
      {"C:\\dir\\f.txt", "C:\\dir\\f.txt"},
      {"C:f.txt", "C:\\f.txt"},  // a drive-relative path gains the root backslash
      {"\\\\server\\share\\f", "\\\\server\\share\\f"},
      {"rel\\f", "rel\\f"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    CString drive, directory, name, extension;
    // "C:f.txt" is cut into "C:", an empty directory, "f" and ".txt". Joining puts a backslash
    // after the drive, so cutting and joining is not an exact round trip for such paths.
    qevBreakPath(c.path, &drive, &directory, &name, &extension);
    EXPECT_EQ(S(qevMakePath(drive, directory, name, extension)), c.rebuilt);
  }
}

// ---- qevGetDir, qevReplaceExt ------------------------------------------------------------

TEST(GetDir, DriveAndDirectoryOnly) {
  const struct {
    const char* path;
    const char* dir;
  } cases[] = {
      {"C:\\a\\b\\f.txt", "C:\\a\\b\\"},
      {"f.txt", ""},
      {"C:f.txt", "C:\\"},
      {"\\\\server\\share\\f", "\\\\server\\share\\"},
      {"a/b/c", "a/b/\\"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    CString path = c.path;
    EXPECT_EQ(S(qevGetDir(path)), c.dir);
    // The result is a new string; the argument must keep its text.
    EXPECT_EQ(S(path), c.path);
  }
}

// The path is cut and joined again with the new extension, so "C:b" gains a root backslash here
// too. Only the last extension goes, as in "a.b.c", and null or an empty string just removes it.
TEST(ReplaceExt, TheNewExtensionAsGiven) {
  const struct {
    const char* path;
    const char* extension;
    const char* out;
  } cases[] = {
      {"C:\\a\\b.txt", ".log", "C:\\a\\b.log"},
      {"C:\\a\\b.txt", "log", "C:\\a\\blog"},  // the caller writes the dot
      {"C:\\a\\b.txt", nullptr, "C:\\a\\b"},
      {"C:\\a\\b.txt", "", "C:\\a\\b"},
      {"C:\\dir\\", ".x", "C:\\dir\\.x"},
      {"a.b.c", ".d", "a.b.d"},
      {"C:b", ".x", "C:\\b.x"},
  };
  for (const auto& c : cases) {
    // A null pointer cannot be appended to a std::string, so the trace spells it out.
    SCOPED_TRACE(std::string(c.path) + " + " + (c.extension ? c.extension : "null"));
    CString path = c.path;
    EXPECT_EQ(S(qevReplaceExt(path, c.extension)), c.out);
    EXPECT_EQ(S(path), c.path);
  }
}

// ---- qevDnpath, qevUppath ----------------------------------------------------------------

TEST(Dnpath, AppendsOneLevel) {
  const struct {
    const char* path;
    const char* name;
    const char* out;
  } cases[] = {
      {"C:\\dir\\", "f", "C:\\dir\\f"},
      {"C:\\dir", nullptr, "C:\\dir\\"},
      {"", "x", "\\x"},
      {"a/", "b", "a/\\b"},  // a slash is not a separator here
      {"a", "\\b", "a\\\\b"},
      {"a", "", "a\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    CString path = c.path;
    qevDnpath(path, c.name);
    EXPECT_EQ(S(path), c.out);
  }
}

// One trailing separator is dropped, then the path is cut at the last slash, or at the last
// backslash if it has no slash. "C:\dir\sub\" becomes "C:\dir\sub", then "C:\dir". Unlike the
// parent from qevSplitPath, a lone leading backslash is not kept: "\dir" gives an empty string.
TEST(Uppath, OneLevelUp) {
  const struct {
    const char* path;
    const char* up;
  } cases[] = {
      {"C:\\dir\\sub\\", "C:\\dir"},
      {"C:\\dir", "C:"},
      {"\\dir", ""},
      {"\\\\server", "\\"},
      {"abc", "abc"},
      {"C:\\", "C:"},
      {"", ""},
      {"\\\\", ""},
      {"C:\\a/b\\c", "C:\\a"},  // the slash wins over a later backslash
      {"a/b/", "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    CString path = c.path;
    EXPECT_EQ(S(qevUppath(path)), c.up);
    EXPECT_EQ(S(path), c.path);
  }
}

// ---- qevComparePaths, qevReplaceReservedCharacters ---------------------------------------

TEST(ComparePaths, SeparatorsAndCaseOnly) {
  const struct {
    const char* a;
    const char* b;
    int same;
  } cases[] = {
      {"c:\\Data\\", "C:/DATA", 1},
      {"", "\\", 1},
      {"a\\b//\\", "A/B", 1},
      {"C:\\a\\\\b", "C:\\a\\b", 0},  // doubled separators inside are not normalised
      {"a\\.\\b", "a\\b", 0},
      {"C:x", "C:\\x", 0},
      {"a", "b", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(qevComparePaths(c.a, c.b), c.same);
    // The swapped call makes sure that the answer does not depend on the order of the arguments.
    EXPECT_EQ(qevComparePaths(c.b, c.a), c.same);
  }
}

// Each reserved character is replaced one for one, so the length stays. The dot is among them: a
// file name passed through here loses the dot of its extension, as "b.c" becomes "b_c".
TEST(ReplaceReservedCharacters, NineCharactersBecomeUnderscores) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"a b.c:d", "a_b_c_d"},
      {"a|b", "a|b"},
      {" *./:<>?\\", "_________"},
      {"\"\xe9\xff", "\"\xe9\xff"},  // the double quote and bytes above 127 stay
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    CString text = c.in;
    qevReplaceReservedCharacters(text);
    EXPECT_EQ(S(text), c.out);
  }
}

// ---- awkward paths through every function ------------------------------------------------

std::vector<std::string> AwkwardPaths() {
  // Entries must not contain a zero byte: the test copies them through c_str() and then compares
  // the results with the full std::string. The 300-character name and the longer runs exceed what
  // qevBreakPath accepts.
  return {
      "",
      "\\",
      "\\\\",
      "/",
      "//",
      ":",
      "C:",
      "C:\\",
      "C:/",
      "x:y",
      "\\\\server\\share\\",
      "\\\\?\\C:\\long",
      "a b\\c d.e ",
      "$HOME\\%TMP%\\{$X}\\*.?",
      "dir.x\\name",
      ".profile",
      "a.b.c",
      "..\\..\\.",
      "\xe9t\xe9\\f\xfc\xdf.txt",
      "a\\\\b//c\\/",
      "C:\\a/b\\c",
      "C:\\" + std::string(300, 'n') + ".x",
      std::string(10000, 'a'),
      "C:" + std::string(5000, '\\') + "x",
      std::string(2500, 'a') + std::string(2500, '\\') + std::string(2500, '/') + "b.c",
  };
}

TEST(AwkwardPaths, EveryFunctionKeepsItsPromises) {
  for (const std::string& text : AwkwardPaths()) {
    SCOPED_TRACE(text.size() > 60 ? text.substr(0, 60) + "..." : text);
    const CString original = text.c_str();

    CString converted = original;
    qevConvertPath(converted);
    EXPECT_EQ(S(converted).find('/'), std::string::npos);
    // Slashes are replaced one for one and at most one trailing backslash goes, so the result is
    // as long as the input or one character shorter.
    EXPECT_LE(converted.GetLength(), original.GetLength());
    EXPECT_GE(converted.GetLength(), original.GetLength() - 1);
    std::string buffer = text;
    qevConvertPath(&buffer[0]);
    EXPECT_STREQ(buffer.c_str(), converted);

    // A trailing backslash never changes whether a text is a root.
    EXPECT_EQ(qevIsRoot(text), qevIsRoot(text + "\\"));

    std::string parent, last;
    qevSplitPath(text, parent, last);
    EXPECT_EQ(last.find('\\'), std::string::npos);
    // The sum may be smaller than the input, because the separators at the cut and at the end
    // belong to neither part.
    EXPECT_LE(parent.size() + last.size(), text.size());

    CString drive, directory, name, extension;
    qevBreakPath(original, &drive, &directory, &name, &extension);
    const std::string joined = S(drive) + S(directory) + S(name) + S(extension);
    // The cut either loses nothing or, when a part is too long, leaves all four empty. A partial
    // result fails.
    EXPECT_TRUE(joined == text || joined.empty());

    CString path = original;
    const std::string dir = S(qevGetDir(path));
    const std::string replaced = S(qevReplaceExt(path, ".new"));
    // This holds even when the parts came back empty, since the result is then just ".new", found
    // at position 0.
    EXPECT_EQ(replaced.rfind(".new"), replaced.size() - 4);
    EXPECT_EQ(replaced.compare(0, dir.size(), dir), 0);

    CString down = original;
    qevDnpath(down, "leaf");
    EXPECT_EQ(S(down).compare(0, text.size(), text), 0);
    // Exactly one level is added: "\leaf" has five characters, and its backslash may be the one
    // that already ended the path.
    EXPECT_EQ(S(down).substr(down.GetLength() - 5), "\\leaf");

    const std::string up = S(qevUppath(path));
    // Going up only shortens the text, so the result must be a prefix of the original.
    EXPECT_EQ(text.compare(0, up.size(), up), 0);

    EXPECT_EQ(qevComparePaths(original, original), 1);
    // The added backslash and slash are trailing separators, which the comparison ignores.
    EXPECT_EQ(qevComparePaths(original, original + "\\/"), 1);

    CString safe = original;
    qevReplaceReservedCharacters(safe);
    EXPECT_EQ(safe.GetLength(), original.GetLength());
    EXPECT_EQ(S(safe).find_first_of(" *./:<>?\\"), std::string::npos);

    EXPECT_EQ(S(path), text);  // the read-only arguments are unchanged
  }
}

}  // namespace
