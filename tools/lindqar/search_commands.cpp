// SPDX-License-Identifier: MIT
// lindqar find and lindqar fetch: the working-directory search and the shared data files.
#include "commands.h"
#include "output.h"
#include "system.h"

#include <lindqar/environment.h>
#include <lindqar/frame.h>
#include <lindqar/paths.h>

#include <string>
#include <vector>

namespace lindqar::tool {
namespace {

// The copy modes qevFindCopyOmraFile reads; any other gives no copy, so it is refused
// as a usage error.
const CLI::Validator kCopyMode(
    [](std::string& mode) {
      // The text itself is compared, so "01" is refused although it reads as the number 1. An
      // empty string returned tells CLI11 that the value is accepted.
      for (const char* known : {"0", "1", "2", "17", "18", "33", "34"}) {
        if (mode == known) return std::string();
      }
      return mode + " is no copy mode (0, 1, 2, 17, 18, 33 or 34)";
    },
    "MODE");

// The working directories from "WDIR", and the version prefix when one is given.
void PrepareSearch(const std::string& prefix) {
  // Has to come before the searches, and before AnchorWorkingDirectories rewrites the entries of
  // g_slWdir.
  qevInitWdirs();
  if (!prefix.empty()) qevSetVersionPrefix(CString(prefix.c_str()));
}

// "not found: NAME", with the reason when there is nowhere to look.
std::string NotFound(const std::string& name) {
  std::string message = "not found: " + name;
  if (qevGetEnv("WDIR").empty()) message += " (WDIR is not set: there are no working directories)";
  return message;
}

// Filled by the options that AddSearchCommands binds to these fields. The defaults ask for the
// first hit of any kind, without a prefix, printed as plain text in the system's form.
struct FindOptions {
  std::string name;
  bool directory = false;
  bool all = false;
  bool currentDir = false;
  std::string prefix;
  bool libraryForm = false;
  bool json = false;
};

// Both kinds of search end in `found`, a single hit being a list of one, so the output and the
// exit code are decided in one place for both.
int RunFind(const FindOptions& options) {
  PrepareSearch(options.prefix);
  std::vector<std::string> found;
  if (options.all) {
    qevSearchWdirs(found, options.name, options.directory, options.currentDir);
  } else {
    // This overload returns only one path, and an empty one means no hit; it must not enter
    // `found`, or the command would report success.
    const CString hit = qevSearchWdirs(options.name.c_str(), options.directory ? 1 : 0, options.currentDir ? 1 : 0);
    if (!hit.IsEmpty()) found.emplace_back(hit.GetString());
  }
  // The document is printed even without a hit; the error line and the negative exit code still
  // follow. `libraryForm` plays no part here, since JsonPath gives both forms.
  if (options.json) {
    nlohmann::ordered_json document = JsonDocument();
    document["name"] = JsonText(options.name);
    // Set explicitly, so that a search without hits gives [] and not null or a missing key.
    document["hits"] = nlohmann::ordered_json::array();
    for (const std::string& path : found) document["hits"].push_back(JsonPath(path));
    PrintJson(document);
  } else {
    for (const std::string& path : found) PrintLine(ShownPath(path, options.libraryForm));
  }
  if (found.empty()) {
    PrintError(NotFound(options.name));
    return kExitNegative;
  }
  return kExitSuccess;
}

// Filled by the options of fetch. An empty `directory` means none was given: RunFetch then passes
// a null pointer to the library and leaves the working directories as they are.
struct FetchOptions {
  std::string name;
  unsigned int mode = 0;
  std::string directory;
  std::string prefix;
  bool libraryForm = false;
  bool json = false;
};

// While the library searches with a directory given, that directory is the current one:
// a relative working directory would be read from there. Each is made absolute first.
std::optional<std::string> AnchorWorkingDirectories() {
  for (POSITION pos = g_slWdir.GetHeadPosition(); pos != nullptr;) {
    // GetNext moves `pos` on and returns a reference to the entry itself, so the assignment below
    // changes the library's list in place.
    CString& entry = g_slWdir.GetNext(pos);
    if (entry.IsEmpty()) continue;
    const std::optional<std::string> absolute = AbsolutePath(entry.GetString());
    // Entries before this one have already been rewritten; RunFetch gives up on the message, so no
    // search runs on a half-anchored list.
    if (!absolute) {
      return "the working directory " + std::string(entry.GetString()) +
             " is relative and the current directory cannot be read to anchor it";
    }
    entry = absolute->c_str();
  }
  return std::nullopt;
}

// `outcome` ("ok", "not_found" or "no_copy") shows only in the JSON. As plain text an empty path
// prints nothing, so standard output stays empty when the file is not found.
void PrintFetch(const FetchOptions& options, const std::string& path, const char* outcome) {
  if (options.json) {
    nlohmann::ordered_json document = JsonDocument();
    document["name"] = JsonText(options.name);
    document["mode"] = options.mode;
    document["outcome"] = outcome;
    document["file"] = JsonPath(path);
    PrintJson(document);
  } else if (!path.empty()) {
    PrintLine(ShownPath(path, options.libraryForm));
  }
}

// Prepares the list, anchors it if a directory is given, then lets the library search and copy.
// Only a result of 1 is success; for other results, `path` tells a missing file from one found but
// not copied.
int RunFetch(const FetchOptions& options) {
  PrepareSearch(options.prefix);
  if (!options.directory.empty()) {
    // Must happen before the library call, since the current directory that relative entries refer
    // to is a different one during the search.
    if (const std::optional<std::string> failure = AnchorWorkingDirectories()) {
      PrintError(*failure);
      return kExitNegative;
    }
  }
  CString path;
  int result = 0;
  try {
    result = qevFindCopyOmraFile(
        options.name.c_str(), options.mode, options.directory.empty() ? nullptr : options.directory.c_str(), path);
  } catch (CFileException* failure) {
    std::string message;
    // The cause is read before Delete, which ends the exception object's life.
    GetCFileExceptionMsg(failure->m_cause, message);
    // MFC throws exceptions by pointer, and a handler that does not rethrow has to release them
    // with Delete. This path prints no JSON document, even with --json: only the error line and
    // the exit code tell of it.
    failure->Delete();
    PrintError("copying " + options.name + " failed: " + message);
    return kExitNegative;
  }
  if (result == 1) {
    PrintFetch(options, path.GetString(), "ok");
    return kExitSuccess;
  }
  // An empty path means that nothing was found, so the hint about WDIR from NotFound fits here and
  // not in the other branch.
  if (path.IsEmpty()) {
    PrintFetch(options, std::string(), "not_found");
    PrintError(NotFound(options.name));
  } else {
    // The library hands back the found file; it stays usable, so it is printed too.
    PrintFetch(options, path.GetString(), "no_copy");
    // The exit code is negative although a path was printed, so a script has to check the code to
    // know whether the mode was carried out.
    PrintError(options.name + " found, but mode " + std::to_string(options.mode) +
               " gave no copy (refused, or not wanted for this file)");
  }
  return kExitNegative;
}

}  // namespace

// Declares both commands and binds each option to a field of its options struct. CLI11 writes to
// those fields when it parses the command line, after this function has returned.
void AddSearchCommands(CLI::App& app, Action& run) {
  Command* find =
      AddCommand(app,
                 "find",
                 "Search a name along the working directories",
                 "Tries W\\NAME for each working directory W of WDIR in order (W\\PREFIX\\NAME with --prefix), "
                 "the current directory first with --cwd, and prints the first hit (or every hit). Paths are "
                 "printed as the system writes them (slashes on POSIX) unless --library-form is given.");
  // Must be a reference to storage that outlives this function: a local copy would leave the
  // bindings below dangling by the time of parsing.
  FindOptions& findOptions = OptionsOf(find, run, RunFind);
  find->Argument("NAME", "File (or directory) name, relative to each working directory", findOptions.name);
  find->add_flag("--dir",
                 findOptions.directory,
                 "Seek a directory named NAME: only a directory is a hit, printed with a trailing separator "
                 "(without --dir any entry of that name is a hit, a directory too)");
  find->add_flag("--all", findOptions.all, "Print every hit, in search order");
  find->add_flag("--cwd", findOptions.currentDir, "Try the current directory first");
  find->add_option("--prefix", findOptions.prefix, "Version prefix: a folder between each working directory and NAME");
  find->add_flag("--library-form", findOptions.libraryForm, "Print the library's own form (backslashes)");
  find->add_flag("--json", findOptions.json, kJsonHelp);

  Command* fetch =
      AddCommand(app,
                 "fetch",
                 "Find a shared data file, copy it by mode, print the path to use",
                 "Searched in DIR, then the working directories, then their omra folders. Modes: 0 no copy; "
                 "1 copy into DIR when from omra; 2 copy into the first writable working directory; 17/18 as "
                 "1/2 when the file is read-only or from omra; 33 always copy into DIR; 34 as 2 but only when "
                 "from omra. A copy never overwrites. While searching, DIR is the current directory; relative "
                 "working directories are made absolute first.");
  FetchOptions& fetchOptions = OptionsOf(fetch, run, RunFetch);
  fetch->Argument("NAME", "Name of the shared data file", fetchOptions.name);
  // The check sees the text as typed, before it is converted to a number. It runs only on a value
  // that is given, so the default 0 comes from FetchOptions.
  fetch->add_option("--mode", fetchOptions.mode, "Copy mode: 0 (default), 1, 2, 17, 18, 33 or 34")->check(kCopyMode);
  fetch->add_option("--dir", fetchOptions.directory, "Directory searched first and copied into by modes 1, 17, 33");
  fetch->add_option(
      "--prefix", fetchOptions.prefix, "Version prefix: a folder between each working directory and NAME");
  fetch->add_flag("--library-form", fetchOptions.libraryForm, "Print the library's own form (backslashes)");
  fetch->add_flag("--json", fetchOptions.json, kJsonHelp);
}

}  // namespace lindqar::tool
