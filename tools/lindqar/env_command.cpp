// lindqar env: the installation environment as the library sees it, as text or JSON.
#include "commands.h"
#include "output.h"
#include "system.h"

#include <lindqar/environment.h>
#include <lindqar/frame.h>
#include <lindqar/paths.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace lindqar::tool {
namespace {

struct EnvOptions {
  std::string prefix;
  bool create = false;
  bool json = false;
};

struct WorkingDir {
  std::string path;  // as stored in g_slWdir
  bool exists = false;
  bool writable = false;
};

struct AppData {
  std::string path;    // where the folder is (or would be); empty when it cannot be named
  bool existed = false;
  bool created = false;
  bool failed = false; // --create was asked for and the library could not make it
};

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

Report Gather(const EnvOptions& options) {
  Report report;
  report.wdirVariable = qevGetEnv("WDIR");
  qevInitWdirs();
  for (POSITION pos = g_slWdir.GetHeadPosition(); pos != nullptr;) {
    const CString& entry = g_slWdir.GetNext(pos);
    WorkingDir dir;
    dir.path = entry.GetString();
    dir.exists = qevDirectoryExists(entry) != 0;
    // Only an existing directory is probed: an empty entry would probe the drive's root.
    dir.writable = dir.exists && qevIsReadOnlyFileSystem(entry) == 0;
    report.wdirs.push_back(dir);
  }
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
  appData.existed = !appData.path.empty() && qevDirectoryExists(CString(appData.path.c_str())) != 0;
  if (options.create && !appData.path.empty()) {
    const CString made = qevGetAppDataPath(CString());
    appData.failed = made.IsEmpty();
    if (!appData.failed) {
      appData.path = made.GetString();
      appData.created = !appData.existed;
    }
  }
  return report;
}

// ---- text ------------------------------------------------------------------------------

void Line(const char* label, const std::string& value) {
  std::printf("%-20s%s\n", label, value.c_str());
}

std::string OrElse(const std::string& value, const char* otherwise) {
  return value.empty() ? std::string(otherwise) : value;
}

const char* YesNo(bool value) { return value ? "yes" : "no"; }

std::string AppDataText(const AppData& appData, const std::string& release) {
  if (appData.path.empty()) {
    return release.empty() ? "(none: ZAV_VERSION is not set)"
                           : "(none: no LOCALAPPDATA, APPDATA or per-user data folder)";
  }
  if (appData.failed) return appData.path + "  (could not be created)";
  if (appData.created) return appData.path + "  (created)";
  if (appData.existed) return appData.path + "  (exists)";
  return appData.path + "  (not created; --create makes it)";
}

void PrintText(const Report& report) {
  Line("WDIR", OrElse(report.wdirVariable, "(not set)"));
  if (report.wdirs.empty()) Line("working directories", "(none)");
  for (std::size_t i = 0; i < report.wdirs.size(); ++i) {
    const WorkingDir& dir = report.wdirs[i];
    const char* state = !dir.exists ? "missing" : dir.writable ? "exists, writable" : "exists, read-only";
    std::printf("%-20s%-40s %s\n", i == 0 ? "working directories" : "",
                OrElse(dir.path, "(empty)").c_str(), state);
  }
  Line("version prefix", OrElse(report.prefix, "(none)"));
  Line("install root", OrElse(report.installRoot, "(not set)"));
  Line("platform", OrElse(report.platform, "(not set)"));
  Line("release", OrElse(report.release, "(not set)"));
  std::printf("%-20sKELV %s, TRAQ %s, VY %s, OXL %s\n", "flows", YesNo(report.kelv), YesNo(report.traq),
              YesNo(report.vy), YesNo(report.oxl));
  Line("CTE mode", report.cteMode ? "on" : "off");
  Line("vx_wq.cns", OrElse(report.vxCns, "(not found)"));
  Line("vekt.ini", OrElse(report.standardIni, "(not found)"));
  if (report.userCns.empty()) Line("user.cns", "(not found)");
  for (std::size_t i = 0; i < report.userCns.size(); ++i) Line(i == 0 ? "user.cns" : "", report.userCns[i]);
  Line("first writable", OrElse(report.firstWritable, "(none)"));
  Line("app data", AppDataText(report.appData, report.release));
}

// ---- JSON ------------------------------------------------------------------------------

const char* Bool(bool value) { return value ? "true" : "false"; }

void PrintJson(const Report& report) {
  std::printf("{\n  \"WDIR\": %s,\n  \"working_directories\": [", JsonString(report.wdirVariable).c_str());
  for (std::size_t i = 0; i < report.wdirs.size(); ++i) {
    const WorkingDir& dir = report.wdirs[i];
    std::printf("%s\n    {\"path\": %s, \"exists\": %s, \"writable\": %s}", i == 0 ? "" : ",",
                JsonString(dir.path).c_str(), Bool(dir.exists), Bool(dir.writable));
  }
  std::printf("%s],\n", report.wdirs.empty() ? "" : "\n  ");
  std::printf("  \"version_prefix\": %s,\n", JsonString(report.prefix).c_str());
  std::printf("  \"install_root\": %s,\n", JsonString(report.installRoot).c_str());
  std::printf("  \"platform\": %s,\n", JsonString(report.platform).c_str());
  std::printf("  \"release\": %s,\n", JsonString(report.release).c_str());
  std::printf("  \"flows\": {\"KELV\": %s, \"TRAQ\": %s, \"VY\": %s, \"OXL\": %s},\n", Bool(report.kelv),
              Bool(report.traq), Bool(report.vy), Bool(report.oxl));
  std::printf("  \"cte_mode\": %s,\n", Bool(report.cteMode));
  std::printf("  \"vx_wq.cns\": %s,\n", JsonString(report.vxCns).c_str());
  std::printf("  \"vekt.ini\": %s,\n", JsonString(report.standardIni).c_str());
  std::printf("  \"user.cns\": [");
  for (std::size_t i = 0; i < report.userCns.size(); ++i) {
    std::printf("%s%s", i == 0 ? "" : ", ", JsonString(report.userCns[i]).c_str());
  }
  std::printf("],\n  \"first_writable\": %s,\n", JsonString(report.firstWritable).c_str());
  const AppData& appData = report.appData;
  std::printf("  \"app_data\": {\"path\": %s, \"exists\": %s, \"created\": %s}\n}\n",
              JsonString(appData.path).c_str(), Bool(!appData.failed && (appData.existed || appData.created)),
              Bool(appData.created));
}

int RunEnv(const EnvOptions& options) {
  const Report report = Gather(options);
  if (options.json) {
    PrintJson(report);
  } else {
    PrintText(report);
  }
  if (report.appData.failed) {
    PrintError("the app-data folder could not be created: " + report.appData.path);
    return kExitNegative;
  }
  return kExitSuccess;
}

}  // namespace

void AddEnvCommand(CLI::App& app, Action& run) {
  CLI::App* env = AddCommand(
      app, "env", "Report the environment as the library sees it",
      "The working directories from WDIR (each exists, writable or missing), the installation "
      "root, platform, release and flows, the settings files vx_wq.cns, vekt.ini and every "
      "user.cns, the first writable working directory and the app-data folder. Telling whether "
      "a directory is writable writes and deletes a probe file (qoxxtest.999) in it.");
  EnvOptions& options = OptionsOf(env, run, RunEnv);
  env->add_option("--prefix", options.prefix, "Version prefix: a folder between each working directory and the name");
  env->add_flag("--create", options.create, "Create the app-data folder (otherwise only show where it would be)");
  env->add_flag("--json", options.json, "Print the report as JSON");
}

}  // namespace lindqar::tool
