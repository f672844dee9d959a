// lindqar find and lindqar fetch: the working-directory search and the shared data files.
#include "commands.h"
#include "output.h"

#include <lindqar/environment.h>
#include <lindqar/paths.h>

#include <cstdio>
#include <string>
#include <vector>

namespace lindqar::tool {
namespace {

// The working directories from "WDIR", and the version prefix when one is given.
void PrepareSearch(const std::string& prefix) {
  qevInitWdirs();
  if (!prefix.empty()) qevSetVersionPrefix(CString(prefix.c_str()));
}

struct FindOptions {
  std::string name;
  bool directory = false;
  bool all = false;
  bool currentDir = false;
  std::string prefix;
};

int RunFind(const FindOptions& options) {
  PrepareSearch(options.prefix);
  std::vector<std::string> found;
  if (options.all) {
    qevSearchWdirs(found, options.name, options.directory, options.currentDir);
  } else {
    const CString hit = qevSearchWdirs(options.name.c_str(), options.directory ? 1 : 0, options.currentDir ? 1 : 0);
    if (!hit.IsEmpty()) found.emplace_back(hit.GetString());
  }
  for (const std::string& path : found) std::printf("%s\n", path.c_str());
  if (found.empty()) {
    PrintError("not found: " + options.name);
    return kExitNegative;
  }
  return kExitSuccess;
}

struct FetchOptions {
  std::string name;
  unsigned int mode = 0;
  std::string directory;
  std::string prefix;
};

int RunFetch(const FetchOptions& options) {
  PrepareSearch(options.prefix);
  CString path;
  int result = 0;
  try {
    result = qevFindCopyOmraFile(options.name.c_str(), options.mode,
                                 options.directory.empty() ? nullptr : options.directory.c_str(), path);
  } catch (CFileException* failure) {
    std::string message;
    GetCFileExceptionMsg(failure->m_cause, message);
    failure->Delete();
    PrintError("copying " + options.name + " failed: " + message);
    return kExitNegative;
  }
  if (result == 1) {
    std::printf("%s\n", path.GetString());
    return kExitSuccess;
  }
  if (path.IsEmpty()) {
    PrintError("not found: " + options.name);
  } else {
    // The library hands back the found file; it stays usable, so it is printed too.
    std::printf("%s\n", path.GetString());
    PrintError(options.name + " found, but mode " + std::to_string(options.mode) +
               " gave no copy (refused, or not wanted for this file)");
  }
  return kExitNegative;
}

}  // namespace

void AddSearchCommands(CLI::App& app, Action& run) {
  CLI::App* find = AddCommand(app, "find", "Search a name along the working directories",
                              "Prints the first hit (or every hit) as the library builds it: W\\NAME for a "
                              "file, W\\NAME\\ for a directory, W\\PREFIX\\NAME with a prefix.");
  FindOptions& findOptions = OptionsOf(find, run, RunFind);
  find->add_option("NAME", findOptions.name, "File (or directory) name, relative to each working directory")
      ->required();
  find->add_flag("--dir", findOptions.directory, "Seek a directory instead of a file");
  find->add_flag("--all", findOptions.all, "Print every hit, in search order");
  find->add_flag("--cwd", findOptions.currentDir, "Try the current directory first");
  find->add_option("--prefix", findOptions.prefix, "Version prefix: a folder between each working directory and NAME");

  CLI::App* fetch = AddCommand(
      app, "fetch", "Find a shared data file, copy it by mode, print the path to use",
      "Searched in DIR, then the working directories, then their omra folders. Modes: 0 no copy; "
      "1 copy into DIR when from omra; 2 copy into the first writable working directory; 17/18 as "
      "1/2 when the file is read-only or from omra; 33 always copy into DIR; 34 as 2 but only when "
      "from omra. A copy never overwrites. While searching, DIR is the current directory: give "
      "WDIR as absolute paths when you give DIR.");
  FetchOptions& fetchOptions = OptionsOf(fetch, run, RunFetch);
  fetch->add_option("NAME", fetchOptions.name, "Name of the shared data file")->required();
  fetch->add_option("--mode", fetchOptions.mode, "Copy mode (default 0)");
  fetch->add_option("--dir", fetchOptions.directory, "Directory searched first and copied into by modes 1, 17, 33");
  fetch->add_option("--prefix", fetchOptions.prefix, "Version prefix: a folder between each working directory and NAME");
}

}  // namespace lindqar::tool
