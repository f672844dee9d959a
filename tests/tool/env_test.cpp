// SPDX-License-Identifier: MIT
// lindqar env on a real installation tree: the report names what the library finds, and
// the app-data folder is created only on request, where the report said it would be.
#include "tests/tool/tool_runner.h"

#include <lindqar/environment.h>
#include <lindqar/paths.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace lindqar::test {
namespace {

using ToolEnv = SiteTest;

// The fixture's WDIR has three entries in this order: work A, work B and work/missing, which does
// not exist.
TEST_F(ToolEnv, ReportsWorkingDirectoriesSettingsFilesAndFlows) {
  // Paths in the system's form by default, in the library's with --library-form.
  for (const bool libraryForm : {false, true}) {
    SCOPED_TRACE(libraryForm ? "library form" : "system form");
    // Writes an expected path in the form of the current pass, so one set of expectations serves
    // both.
    const auto shown = [libraryForm](const std::string& path) {
      return libraryForm ? Backslashed(path) : Native(path);
    };
    const ProcessResult result = libraryForm ? Run({"env", "--library-form"}) : Run({"env"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::string& report = result.out;
    const std::string a = shown(workA());
    // The space after the path ends it, so a longer path such as work A's user.cns does not count
    // as the directory's entry.
    EXPECT_NE(report.find(a + " "), std::string::npos) << report;
    const std::vector<std::string> lines = Lines(report);
    // Gives the first line that holds the text, or an empty string. A line that is absent thus
    // fails the checks below, because nothing is found in an empty string.
    auto lineWith = [&](const std::string& text) {
      for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) return line;
      }
      return std::string();
    };
    EXPECT_NE(lineWith(a + " ").find("exists, writable"), std::string::npos) << report;
    EXPECT_NE(lineWith(shown(root_ / "work/missing") + " ").find("missing"), std::string::npos) << report;
    // The expected value is the same in both passes: unlike the settings files below, the install
    // root does not go through shown().
    EXPECT_EQ(ReportValue(report, "install root"), root_ / "install");
    EXPECT_EQ(ReportValue(report, "platform"), "(not set)");
    EXPECT_EQ(ReportValue(report, "release"), "7.9.3KELV");
    EXPECT_EQ(ReportValue(report, "flows"), "KELV yes, TRAQ no, VY no, OXL no");
    EXPECT_EQ(ReportValue(report, "CTE mode"), "off");
    EXPECT_EQ(ReportValue(report, "vx_wq.cns"), shown(root_ / "install/standard/vx_wq.cns"));
    EXPECT_EQ(ReportValue(report, "vekt.ini"), shown(root_ / "install/standard/vekt.ini"));
    EXPECT_EQ(ReportValue(report, "user.cns"), shown(workA() + "/user.cns"));
    // ReportValue gave work A's user.cns as the value, so the one in work B is looked for by its
    // text in any line.
    EXPECT_NE(lineWith(shown(workB() + "/user.cns")), "");
    EXPECT_EQ(ReportValue(report, "first writable"), a);
  }
}

TEST_F(ToolEnv, PrefixAndJsonForm) {
  Set("VEKT_TRAQ_FLOW", "0");  // any value switches the flow on
  const ProcessResult result = Run({"env", "--json", "--prefix", "rel7"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const nlohmann::json json = JsonOf(result.out);
  // JSON carries each path in both forms. Whole objects are compared, so a key too many fails as
  // well as a wrong value.
  const auto path = [](const std::string& p) {
    return nlohmann::json{{"path", Native(p)}, {"library_path", Backslashed(p)}};
  };
  EXPECT_EQ(json["version"], 1);
  EXPECT_EQ(json["version_prefix"], "rel7");
  // With the prefix only the rel7 folder counts: work A's plain user.cns, which the test above
  // finds, must not appear in the array.
  EXPECT_EQ(json["user_cns"], nlohmann::json::array({path(workB() + "/rel7/user.cns")}));
  EXPECT_EQ(json["flows"], (nlohmann::json{{"kelv", true}, {"traq", true}, {"vy", false}, {"oxl", false}}));
  // Must come before the indexing below, since operator[] on a const JSON array does not check its
  // range.
  ASSERT_EQ(json["working_directories"].size(), 3u);
  nlohmann::json missing = path(root_ / "work/missing");
  missing["exists"] = false;
  missing["writable"] = false;
  EXPECT_EQ(json["working_directories"][2], missing);
  nlohmann::json b = path(workB());
  b["exists"] = true;
  b["writable"] = true;
  EXPECT_EQ(json["working_directories"][1], b);
  EXPECT_TRUE(json["platform"].is_null());  // absent values are null
  EXPECT_EQ(json["vx_wq_cns"], path(root_ / "install/standard/vx_wq.cns"));
  // The missing directory is listed as a problem although the run ended with 0: without --check,
  // problems do not change the exit code.
  EXPECT_EQ(json["problems"], nlohmann::json::array({"working directory missing: " + Native(root_ / "work/missing")}));
}

// env --check: every reason the installation cannot work is on stderr, and the exit code
// is 1; a complete installation passes.
TEST_F(ToolEnv, CheckNamesEveryProblem) {
  // In env a nullopt unsets the variable. An empty list of problems means that the check has to
  // pass.
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::optional<std::string>>> env;
    std::vector<std::string> problems;
  };
  // Paths in the system's form, as in the rest of the report.
  const std::string missing = Native(root_ / "work/missing");
  // The message names the variable and not its value, so the text is the same whether ZAV_HOME is
  // unset or points to a folder without settings files.
  const std::string standard = Native("ZAV_HOME/standard");
  // The order of the rows matters, because the loop does not undo what a row sets. The first row
  // changes nothing and so needs the fixture's own environment; the later ones set WDIR
  // themselves. In the last row the final semicolon makes the empty entry. Work A is still listed
  // there, so its user.cns is found and only the two files of the standard folder are missing.
  const Case cases[] = {
      {"a missing entry", {}, {"working directory missing: " + missing}},
      {"complete", {{"WDIR", workA() + ";" + workB()}}, {}},
      {"nothing set",
       {{"WDIR", std::nullopt}, {"ZAV_HOME", std::nullopt}},
       {"WDIR is not set",
        "no working directory is writable",
        "ZAV_HOME is not set",
        "settings file not found: vx_wq.cns (under " + standard + ")",
        "settings file not found: vekt.ini (under " + standard + ")",
        "settings file not found: user.cns (in no working directory)"}},
      {"an empty entry, no settings files",
       {{"WDIR", workA() + ";"}, {"ZAV_HOME", root_ / "work"}},
       {"WDIR has an empty entry",
        "settings file not found: vx_wq.cns (under " + standard + ")",
        "settings file not found: vekt.ini (under " + standard + ")"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [name, value] : c.env) Set(name, value);
    const ProcessResult result = Run({"env", "--check"});
    EXPECT_EQ(result.exitCode, c.problems.empty() ? 0 : 1);
    std::vector<std::string> expected;
    for (const std::string& problem : c.problems) expected.push_back("lindqar: check: " + problem);
    // Compares whole lists: the order of the problems counts, and a line too many fails too.
    EXPECT_EQ(Lines(result.err), expected);
    EXPECT_NE(ReportValue(result.out, "install root"), std::nullopt);  // the report still comes
  }
}

// The report's app-data folder is worked out by the tool without creating it; --create
// asks the library itself. Both must name the same folder, whichever base is in use.
TEST_F(ToolEnv, AppDataFolderOnlyWithCreateAndWhereReported) {
  // A nullopt leaves the variable unset. All four are fixed in every row, so the settings of the
  // machine that runs the test play no part.
  struct Case {
    const char* name;
    std::optional<std::string> local, roaming, xdg, home;
    bool byFallback;  // only the system's own per-user folder is left
  };
  const std::string base = root_ / "data";
  // No row spells out the folder it expects. The test takes it from the report and then checks
  // that --create makes exactly that one.
  const Case cases[] = {
      {"LOCALAPPDATA", base + "/local", base + "/roaming", std::nullopt, std::nullopt, false},
      {"APPDATA", std::nullopt, base + "/roaming", std::nullopt, std::nullopt, false},
      {"XDG_DATA_HOME", std::nullopt, std::nullopt, base + "/xdg", base + "/home", true},
      {"HOME, relative XDG_DATA_HOME ignored", std::nullopt, std::nullopt, std::string("rel"), base + "/home", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv local("LOCALAPPDATA", c.local), roaming("APPDATA", c.roaming), xdg("XDG_DATA_HOME", c.xdg),
        home("HOME", c.home);
    // The system's folders exist; what lies below them is the library's to create.
    for (const char* existing : {"/local", "/roaming", "/home"}) std::filesystem::create_directories(base + existing);
    // Where the system has no such fallback, the last two rows have no base at all, and --create
    // must say so too instead of making a folder somewhere.
    if (c.byFallback && !HasXdgDataFallback()) {
      const std::string none = "(none: no LOCALAPPDATA, APPDATA or per-user data folder)";
      EXPECT_EQ(ReportValue(Run({"env"}).out, "app data"), none);
      EXPECT_EQ(ReportValue(Run({"env", "--create"}).out, "app data"), none);
      continue;
    }
    const std::optional<std::string> shown = ReportValue(Run({"env"}).out, "app data");
    ASSERT_TRUE(shown.has_value());
    const std::string suffix = "  (not created; --create makes it)";
    // Strictly greater: the subtraction below cannot wrap around, and some path is left once the
    // suffix is cut off.
    ASSERT_GT(shown->size(), suffix.size()) << *shown;
    ASSERT_EQ(shown->substr(shown->size() - suffix.size()), suffix);
    const std::string folder = shown->substr(0, shown->size() - suffix.size());
    const std::string native = Native(folder);
    // Shows that the plain report has not created the folder. This has to be checked before the
    // run with --create.
    EXPECT_FALSE(PathExists(native)) << native;

    // The same folder goes through three states: not created, created by this run, and found as
    // existing by the next plain report.
    EXPECT_EQ(ReportValue(Run({"env", "--create"}).out, "app data"), folder + "  (created)");
    EXPECT_TRUE(std::filesystem::is_directory(native)) << native;
    EXPECT_EQ(ReportValue(Run({"env"}).out, "app data"), folder + "  (exists)");
    // The next row must start without the folder, or its first report would say that it exists.
    // The base folders are made again at the top of the loop.
    std::filesystem::remove_all(base);
  }
}

// No directory can be made below a regular file, whatever the user's rights, so this failure also
// comes about when the tests run as root.
TEST_F(ToolEnv, AppDataFolderThatCannotBeCreated) {
  const std::string file = root_ / "taken";
  WriteFile(file, "");  // a file where the base folder should be
  Set("LOCALAPPDATA", file);
  const ProcessResult result = Run({"env", "--create"});
  // The failure gives 1, not the 2 of a usage error, and the report on stdout still names the
  // folder that was tried.
  EXPECT_EQ(result.exitCode, 1);
  const std::string folder = Native(file + "/Quorvane/7.9.3KELV");
  EXPECT_EQ(ReportValue(result.out, "app data"), folder + "  (could not be created)");
  EXPECT_EQ(result.err, "lindqar: the app-data folder could not be created: " + folder + "\n");
}

// An empty environment is no error for the plain report, which ends with 0. Its wording tells an
// unset variable, "(not set)", from an empty result, "(none)", and from a file that was looked
// for, "(not found)".
TEST_F(ToolEnv, EmptyEnvironment) {
  for (const char* name : {"WDIR", "ZAV_HOME", "ZAV_VERSION"}) Set(name, std::nullopt);
  const ProcessResult result = Run({"env"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string& report = result.out;
  EXPECT_EQ(ReportValue(report, "WDIR"), "(not set)");
  EXPECT_EQ(ReportValue(report, "working directories"), "(none)");
  EXPECT_EQ(ReportValue(report, "install root"), "(not set)");
  EXPECT_EQ(ReportValue(report, "flows"), "KELV no, TRAQ no, VY no, OXL no");
  EXPECT_EQ(ReportValue(report, "vx_wq.cns"), "(not found)");
  EXPECT_EQ(ReportValue(report, "user.cns"), "(not found)");
  EXPECT_EQ(ReportValue(report, "first writable"), "(none)");
  // The release is the last part of the folder's path, as the test above shows, so without
  // ZAV_VERSION no path can be worked out, whatever base folders exist.
  EXPECT_EQ(ReportValue(report, "app data"), "(none: ZAV_VERSION is not set)");
}

// The README's command on the sample tree shipped in examples/site (copied, so that the
// source tree is never written), with the relative paths the README uses.
TEST_F(ToolEnv, SampleSite) {
#ifdef LINDQAR_SAMPLE_SITE
  // Only the parent folders are made here; the recursive copy creates the site folder itself.
  std::filesystem::create_directories(root_ / "repo/examples");
  std::filesystem::copy(LINDQAR_SAMPLE_SITE, root_ / "repo/examples/site", std::filesystem::copy_options::recursive);
  // The relative paths in WDIR and ZAV_HOME start from this directory, so it has to be in force
  // before the tool is run.
  ScopedCwd cwd(root_ / "repo");
  Set("WDIR", "examples/site/work/alice;examples/site/work/project");
  Set("ZAV_HOME", "examples/site/install");
  // The library's form has backslashes on every system, so the expected paths can be written out
  // as they are.
  const std::string report = Run({"env", "--library-form"}).out;
  EXPECT_EQ(ReportValue(report, "vx_wq.cns"), "examples\\site\\install\\standard\\vx_wq.cns");
  EXPECT_EQ(ReportValue(report, "vekt.ini"), "examples\\site\\install\\standard\\vekt.ini");
  EXPECT_EQ(ReportValue(report, "user.cns"), "examples\\site\\work\\alice\\user.cns");
  EXPECT_NE(report.find("examples\\site\\work\\project\\user.cns"), std::string::npos) << report;
  EXPECT_EQ(ReportValue(report, "first writable"), "examples\\site\\work\\alice");
  // The prefix changes the result: without it alice's user.cns comes first, with rel7 the first
  // one found is in project.
  EXPECT_EQ(ReportValue(Run({"env", "--prefix", "rel7"}).out, "user.cns"),
            Native("examples/site/work/project/rel7/user.cns"));
  // fetch prints the path alone with a line feed, in the system's form because --library-form is
  // not given.
  EXPECT_EQ(Run({"fetch", "layers.tbl"}).out, Native("examples/site/work/project/omra/layers.tbl") + "\n");
  // The path printed opens as it stands.
  EXPECT_EQ(ReadFile(Native("examples/site/work/project/omra/layers.tbl")),
            ReadFile(root_ / "repo/examples/site/work/project/omra/layers.tbl"));
#else
  GTEST_SKIP() << "the sample tree's location is not known to this build";
#endif
}

}  // namespace
}  // namespace lindqar::test
