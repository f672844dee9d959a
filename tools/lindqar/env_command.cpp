// SPDX-License-Identifier: MIT
// lindqar env: the installation environment as the library sees it, as text or JSON.
#include "commands.h"
#include "output.h"

#include <lindqar/environment.h>
#include <lindqar/frame.h>
#include <lindqar/paths.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace lindqar::tool {
namespace {

// Takes one snapshot of the environment, judges it, and prints it as text or JSON. Gather fills a
// Report from the library's answers, Problems turns that Report into sentences, and PrintText or
// PrintJsonReport shows it, so the check and the output agree on the same facts. RunEnv keeps that
// order and writes failures to stderr after the report, choosing the exit code last. The options
// are filled while the command line is parsed and read when the stored action runs afterwards.
struct EnvOptions {
  std::string prefix;
  bool create = false;
  bool json = false;
  bool libraryForm = false;
  bool check = false;
};

// One entry of the working-directory list. Gather sets `writable` only together with `exists`, so
// a missing directory is never writable.
struct WorkingDir {
  std::string path;  // as stored in g_slWdir
  bool exists = false;
  bool writable = false;
};

// What is known of the app-data folder before and after a possible --create. `created` excludes
// both `existed` and `failed`, and an empty path leaves all three flags false.
struct AppData {
  std::string path;  // where the folder is (or would be); empty when it cannot be named
  bool existed = false;
  bool created = false;
  bool failed = false;  // --create was asked for and the library could not make it
};

// The library's answers, copied into plain values so that printing does not depend on the
// library's state. An empty string stands for a value that is not set or a file that was not
// found.
struct Report {
  std::string wdirVariable;
  std::vector<WorkingDir> wdirs;
  std::string prefix;
  std::string installRoot;
  std::string platform;
  std::string release;
  bool kelv = false, traq = false, vy = false, oxl = false;
  bool cteMode = false;
  std::string vxCns;
  std::string standardIni;
  std::vector<std::string> userCns;
  std::string firstWritable;
  AppData appData;
};

// The order counts: the working directories are initialised before the list is walked, and the
// prefix is set before the settings files and the app-data folder are looked up.
Report Gather(const EnvOptions& options) {
  Report report;
  report.wdirVariable = qevGetEnv("WDIR");
  qevInitWdirs();
  // GetNext returns the entry at `pos` and moves `pos` on, which is why the loop has no step of
  // its own; it must be called exactly once per round.
  for (POSITION pos = g_slWdir.GetHeadPosition(); pos != nullptr;) {
    const CString& entry = g_slWdir.GetNext(pos);
    WorkingDir dir;
    dir.path = entry.GetString();
    dir.exists = qevDirectoryExists(entry) != 0;
    // Only an existing directory is probed: an empty entry would probe the drive's root.
    dir.writable = dir.exists && qevIsReadOnlyFileSystem(entry) == 0;
    report.wdirs.push_back(dir);
  }
  // Without --prefix the library keeps the prefix it already has. The report then reads the prefix
  // back from the library, so it shows the one in force and not merely the option.
  if (!options.prefix.empty()) qevSetVersionPrefix(CString(options.prefix.c_str()));
  report.prefix = qevGetVersionPrefix().GetString();

  report.installRoot = qevGetZAV_HOME().GetString();
  report.platform = qevGetZAV_PLATFORM().GetString();
  report.release = qevGetEnv("ZAV_VERSION");
  report.kelv = qevIsFlowKELV();
  report.traq = qevIsFlowTRAQ();
  report.vy = qevIsFlowVY();
  report.oxl = qevIsFlowOXL();
  report.cteMode = qevIsCTEMode();

  report.vxCns = qevGetVxCnsFilePath().GetString();
  report.standardIni = qevGetStandardINIFilePath().GetString();
  qevGetUserCnsFilePaths(report.userCns);
  report.firstWritable = qevGetFirstWritableWdir(0).GetString();

  AppData& appData = report.appData;
  appData.path = qevGetAppDataLocation(CString()).str();
  // Taken before qevGetAppDataPath is called: once that call has made the folder, one that was
  // there all along could not be told from a new one.
  appData.existed = !appData.path.empty() && qevDirectoryExists(CString(appData.path.c_str())) != 0;
  if (options.create && !appData.path.empty()) {
    const CString made = qevGetAppDataPath(CString());
    // An empty answer means failure. `path` then keeps the location found above, so the error
    // message can still name the folder. On success over an existing folder `created` stays false,
    // and the report says "exists".
    appData.failed = made.IsEmpty();
    if (!appData.failed) {
      appData.path = made.GetString();
      appData.created = !appData.existed;
    }
  }
  return report;
}

// ---- the installation check -----------------------------------------------------------

// What keeps the installation from working, one sentence each; empty when nothing does.
// Paths as the rest of the report shows them.
std::vector<std::string> Problems(const Report& report, bool libraryForm) {
  std::vector<std::string> problems;
  if (report.wdirVariable.empty()) problems.emplace_back("WDIR is not set");
  bool anyWritable = false;
  for (const WorkingDir& dir : report.wdirs) {
    // The empty entry is tested first because it does not count as existing either, and would
    // otherwise be reported as a missing directory without a name.
    if (dir.path.empty()) {
      problems.emplace_back("WDIR has an empty entry");
    } else if (!dir.exists) {
      problems.emplace_back("working directory missing: " + ShownPath(dir.path, libraryForm));
    }
    // One writable directory is enough. With no entries at all the flag stays false, so an empty
    // list is reported as a problem too.
    anyWritable = anyWritable || dir.writable;
  }
  if (!anyWritable) problems.emplace_back("no working directory is writable");
  if (report.installRoot.empty()) problems.emplace_back("ZAV_HOME is not set");
  // The folder named as the system writes paths, as every other path of the report.
  const std::string standard = ShownPath("ZAV_HOME\\standard", libraryForm);
  if (report.vxCns.empty()) problems.emplace_back("settings file not found: vx_wq.cns (under " + standard + ")");
  if (report.standardIni.empty()) problems.emplace_back("settings file not found: vekt.ini (under " + standard + ")");
  if (report.userCns.empty()) problems.emplace_back("settings file not found: user.cns (in no working directory)");
  return problems;
}

// ---- text ------------------------------------------------------------------------------

void Line(const char* label, const std::string& value) {
  // The label is padded to 20 columns; the longest one, "working directories", has 19 characters
  // and so keeps one space before the value. A label over 31 characters would be cut by the
  // buffer.
  char head[32];
  std::snprintf(head, sizeof head, "%-20s", label);
  PrintLine(head + value);
}

// Returns a copy, so callers may pass a temporary such as the result of `shown(...)`.
std::string OrElse(const std::string& value, const char* otherwise) {
  return value.empty() ? std::string(otherwise) : value;
}

const char* YesNo(bool value) { return value ? "yes" : "no"; }

// The order of the tests decides the wording: a failure is told before anything else about a named
// folder, and the last line is reached only when the folder neither existed nor was asked for.
std::string AppDataText(const AppData& appData, const std::string& release, bool libraryForm) {
  if (appData.path.empty()) {
    return release.empty() ? "(none: ZAV_VERSION is not set)"
                           : "(none: no LOCALAPPDATA, APPDATA or per-user data folder)";
  }
  const std::string path = ShownPath(appData.path, libraryForm);
  if (appData.failed) return path + "  (could not be created)";
  if (appData.created) return path + "  (created)";
  if (appData.existed) return path + "  (exists)";
  return path + "  (not created; --create makes it)";
}

// The placeholders for paths, such as "(not found)", appear only if ShownPath turns an empty path
// into an empty string, because OrElse tests the converted text.
void PrintText(const Report& report, bool libraryForm) {
  auto shown = [libraryForm](const std::string& path) { return ShownPath(path, libraryForm); };
  Line("WDIR", OrElse(report.wdirVariable, "(not set)"));
  if (report.wdirs.empty()) Line("working directories", "(none)");
  for (std::size_t i = 0; i < report.wdirs.size(); ++i) {
    const WorkingDir& dir = report.wdirs[i];
    // Existence is tested first: a missing directory also has `writable` false and would otherwise
    // be shown as read-only.
    const char* state = !dir.exists ? "missing" : dir.writable ? "exists, writable" : "exists, read-only";
    char line[64];
    // Only the first row carries the label; the later ones get 20 blanks, so the paths stay in one
    // column.
    std::snprintf(line, sizeof line, "%-20s", i == 0 ? "working directories" : "");
    std::string path = OrElse(shown(dir.path), "(empty)");
    // A path of 15 bytes gets 25 spaces, which puts the state at the same place in each row. One
    // of 40 bytes or more is not cut and is followed by a single space.
    if (path.size() < 40) path += std::string(40 - path.size(), ' ');
    PrintLine(line + path + " " + state);
  }
  Line("version prefix", OrElse(report.prefix, "(none)"));
  Line("install root", OrElse(report.installRoot, "(not set)"));
  Line("platform", OrElse(report.platform, "(not set)"));
  Line("release", OrElse(report.release, "(not set)"));
  Line("flows",
       std::string("KELV ") + YesNo(report.kelv) + ", TRAQ " + YesNo(report.traq) + ", VY " + YesNo(report.vy) +
           ", OXL " + YesNo(report.oxl));
  Line("CTE mode", report.cteMode ? "on" : "off");
  Line("vx_wq.cns", OrElse(shown(report.vxCns), "(not found)"));
  Line("vekt.ini", OrElse(shown(report.standardIni), "(not found)"));
  if (report.userCns.empty()) Line("user.cns", "(not found)");
  for (std::size_t i = 0; i < report.userCns.size(); ++i) Line(i == 0 ? "user.cns" : "", shown(report.userCns[i]));
  Line("first writable", OrElse(shown(report.firstWritable), "(none)"));
  Line("app data", AppDataText(report.appData, report.release, libraryForm));
}

// ---- JSON ------------------------------------------------------------------------------

void PrintJsonReport(const Report& report, const std::vector<std::string>& problems) {
  // --library-form is not passed here, since each working directory is given in both forms. It
  // still shapes the paths inside the `problems` sentences, which were built before this call.
  nlohmann::ordered_json document = JsonDocument();
  document["wdir"] = JsonTextOrNull(report.wdirVariable);
  // A reference into the document is good only until the next key is added: ordered_json keeps its
  // members in a vector, which may move them as it grows. So each array or object is finished
  // before the next key is written.
  nlohmann::ordered_json& wdirs = document["working_directories"] = nlohmann::ordered_json::array();
  for (const WorkingDir& dir : report.wdirs) {
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    entry["path"] = JsonText(ShownPath(dir.path, false));
    entry["library_path"] = JsonText(dir.path);
    entry["exists"] = dir.exists;
    entry["writable"] = dir.writable;
    wdirs.push_back(entry);
  }
  document["version_prefix"] = JsonTextOrNull(report.prefix);
  document["install_root"] = JsonTextOrNull(report.installRoot);
  document["platform"] = JsonTextOrNull(report.platform);
  document["release"] = JsonTextOrNull(report.release);
  document["flows"] = {{"kelv", report.kelv}, {"traq", report.traq}, {"vy", report.vy}, {"oxl", report.oxl}};
  document["cte_mode"] = report.cteMode;
  document["vx_wq_cns"] = JsonPath(report.vxCns);
  document["vekt_ini"] = JsonPath(report.standardIni);
  nlohmann::ordered_json& userCns = document["user_cns"] = nlohmann::ordered_json::array();
  for (const std::string& path : report.userCns) userCns.push_back(JsonPath(path));
  document["first_writable"] = JsonPath(report.firstWritable);
  const AppData& appData = report.appData;
  nlohmann::ordered_json& app = document["app_data"] = JsonPath(appData.path);
  // A null has no place for the two flags and stays null. For an absent folder both are false
  // without --create and both true after it succeeds; a folder that was already there gives
  // `exists` true and `created` false.
  if (!app.is_null()) {
    app["exists"] = !appData.failed && (appData.existed || appData.created);
    app["created"] = appData.created;
  }
  // Written with or without --check; an empty array means that nothing was found wrong.
  nlohmann::ordered_json& list = document["problems"] = nlohmann::ordered_json::array();
  for (const std::string& problem : problems) list.push_back(JsonText(problem));
  PrintJson(document);
}

// The problems are worked out even without --check, because the JSON report lists them.
int RunEnv(const EnvOptions& options) {
  const Report report = Gather(options);
  const std::vector<std::string> problems = Problems(report, options.libraryForm);
  if (options.json) {
    PrintJsonReport(report, problems);
  } else {
    PrintText(report, options.libraryForm);
  }
  int status = kExitSuccess;
  // A failed --create gives the negative exit code on its own, whether or not --check was given.
  if (report.appData.failed) {
    PrintError("the app-data folder could not be created: " + ShownPath(report.appData.path, options.libraryForm));
    status = kExitNegative;
  }
  // Without --check the problems change neither stderr nor the exit code.
  if (options.check) {
    for (const std::string& problem : problems) PrintError("check: " + problem);
    if (!problems.empty()) status = kExitNegative;
  }
  return status;
}

}  // namespace

void AddEnvCommand(CLI::App& app, Action& run) {
  Command* env =
      AddCommand(app,
                 "env",
                 "Report the environment as the library sees it; --check tests the installation",
                 "The working directories from WDIR (each exists, writable or missing), the installation "
                 "root, platform, release and flows, the settings files vx_wq.cns, vekt.ini and every "
                 "user.cns, the first writable working directory and the app-data folder. Telling whether "
                 "a directory is writable writes and deletes a probe file (qoxxtest.999) in it. With --check "
                 "the exit code is 1, and the reasons are on stderr, when WDIR is unset or has a missing or "
                 "empty entry, no working directory is writable, ZAV_HOME is unset, or vx_wq.cns, vekt.ini "
                 "or user.cns is not found. Paths are printed as the system writes them (slashes on POSIX) "
                 "unless --library-form is given.");
  // The object belongs to the command's callback, so the references bound by the options below
  // stay valid while the command line is parsed and when the action runs.
  EnvOptions& options = OptionsOf(env, run, RunEnv);
  env->add_option("--prefix", options.prefix, "Version prefix: a folder between each working directory and the name");
  env->add_flag("--create", options.create, "Create the app-data folder (otherwise only show where it would be)");
  env->add_flag(
      "--check", options.check, "Check the installation: exit 1 with the reasons on stderr when it is incomplete");
  env->add_flag("--library-form", options.libraryForm, "Print the library's own form (backslashes)");
  env->add_flag("--json", options.json, kJsonHelp);
}

}  // namespace lindqar::tool
