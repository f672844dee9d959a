// SPDX-License-Identifier: MIT
// lindqar resolve, native, match, version-compare: text through the library.
#include "commands.h"
#include "output.h"

#include <lindqar/paths.h>
#include <lindqar/strings.h>

#include <string>
#include <vector>

namespace lindqar::tool {
namespace {

// Implements four subcommands that pass command-line text to library string and path functions and
// report the results as plain lines, JSON or an exit status. AddTextCommands registers each
// subcommand, ties it to an options struct and a Run handler, and binds the parsed arguments to
// that struct's fields. A handler then reads only its const options, so the handlers share no
// state. The path handlers return success once their loop ends, while matching and version tests
// also use kExitNegative to answer "no".
struct PathsOptions {
  std::vector<std::string> paths;
  bool libraryForm = false;
  bool json = false;
};

int RunResolve(const PathsOptions& options) {
  // Starting from an explicit array keeps "paths" a JSON list even when nothing is appended; a
  // default-constructed value would print as null.
  nlohmann::ordered_json paths = nlohmann::ordered_json::array();
  for (const std::string& path : options.paths) {
    // The std::string holds its own text, so it stays usable after the call's temporary result is
    // destroyed at the end of this statement.
    const std::string resolved = qevResolvePath2(path.c_str()).GetString();
    if (options.json) {
      nlohmann::ordered_json entry = nlohmann::ordered_json::object();
      entry["input"] = JsonText(path);
      entry["resolved"] = JsonPath(resolved);
      paths.push_back(entry);
    } else {
      // libraryForm matters only here, in plain-text output; the JSON branch does not read it.
      PrintLine(ShownPath(resolved, options.libraryForm));
    }
  }
  // JSON is printed once, after the loop, so the output is a single document however many paths
  // were given.
  if (options.json) {
    nlohmann::ordered_json document = JsonDocument();
    document["paths"] = paths;
    PrintJson(document);
  }
  return kExitSuccess;
}

int RunNative(const PathsOptions& options) {
  nlohmann::ordered_json paths = nlohmann::ordered_json::array();
  for (const std::string& path : options.paths) {
    const std::string native = qevGetNativePath(CString(path.c_str())).GetString();
    if (options.json) {
      nlohmann::ordered_json entry = nlohmann::ordered_json::object();
      entry["input"] = JsonText(path);
      entry["native"] = JsonText(native);
      paths.push_back(entry);
    } else {
      PrintLine(native);
    }
  }
  if (options.json) {
    nlohmann::ordered_json document = JsonDocument();
    document["paths"] = paths;
    PrintJson(document);
  }
  return kExitSuccess;
}

struct MatchOptions {
  std::string pattern;
  std::vector<std::string> texts;
  bool quiet = false;
};

int RunMatch(const MatchOptions& options) {
  int status = kExitSuccess;
  for (const std::string& text : options.texts) {
    // Only a result of exactly 1 counts as a match; any other value takes the mismatch branch.
    if (qevStrMat(options.pattern.c_str(), text.c_str()) == 1) {
      if (!options.quiet) PrintLine(text);
    } else {
      if (!options.quiet) PrintError("no match: " + text);
      // Once set, the negative status is never reset, so a later match cannot hide an earlier
      // mismatch.
      status = kExitNegative;
    }
  }
  return status;
}

struct VersionOptions {
  std::vector<std::string> words;  // A B, or A OP B
  bool json = false;
};

// Whether `difference` (A against B) satisfies `op`; nullopt for an unknown operator.
std::optional<bool> Holds(const std::string& op, int difference) {
  // Only the sign of the difference matters, not its size: -8 satisfies lt, le and ne, and fails
  // eq, ge and gt.
  if (op == "lt") return difference < 0;
  if (op == "le") return difference <= 0;
  if (op == "eq") return difference == 0;
  if (op == "ne") return difference != 0;
  if (op == "ge") return difference >= 0;
  if (op == "gt") return difference > 0;
  return std::nullopt;
}

int RunVersionCompare(const VersionOptions& options) {
  const std::vector<std::string>& w = options.words;
  // This check must come before front() and back(), which are undefined on an empty vector. It
  // also ensures that w[1] is the operator whenever there are three words.
  if (w.size() != 2 && w.size() != 3) {
    throw CLI::ArgumentMismatch("version-compare takes A B, or A OP B (" + std::to_string(w.size()) + " given)",
                                CLI::ExitCodes::ArgumentMismatch);
  }
  // Taking the first and last words covers both forms: B is w[1] in "A B" and w[2] in "A OP B".
  const std::string& first = w.front();
  const std::string& second = w.back();
  const int difference = qevCompareVersions(first.c_str(), second.c_str());
  // Three states: empty means no operator was given, otherwise the value says whether the
  // comparison holds. The output and the exit status below both depend on this distinction.
  std::optional<bool> holds;
  if (w.size() == 3) {
    holds = Holds(w[1], difference);
    // An unknown operator throws before anything is printed, so an empty holds past this point can
    // only mean the two-word form.
    if (!holds) {
      throw CLI::ValidationError("unknown operator: " + w[1] + " (lt, le, eq, ne, ge or gt)",
                                 CLI::ExitCodes::ValidationError);
    }
  }
  if (options.json) {
    nlohmann::ordered_json document = JsonDocument();
    document["a"] = JsonText(first);
    document["b"] = JsonText(second);
    document["difference"] = difference;
    // A default-constructed JSON value is null, so "operator" and "holds" are present in both
    // forms and are null for "A B".
    document["operator"] = w.size() == 3 ? JsonText(w[1]) : nlohmann::ordered_json();
    document["holds"] = holds ? nlohmann::ordered_json(*holds) : nlohmann::ordered_json();
    PrintJson(document);
  } else if (!holds) {
    PrintLine(std::to_string(difference));
  }
  // The test for a value comes first so that an empty optional is never dereferenced. Plain "A B"
  // therefore exits with success even when the difference is negative; only a failed "A OP B"
  // gives kExitNegative, with or without JSON.
  return holds && !*holds ? kExitNegative : kExitSuccess;
}

}  // namespace

void AddTextCommands(CLI::App& app, Action& run) {
  Command* resolve = AddCommand(app,
                                "resolve",
                                "Expand environment references in paths",
                                "References: {$NAME}, then $NAME up to the next backslash, then %NAME%. "
                                "Slashes become backslashes first; unset variables stay as written. The "
                                "result is printed as the system writes paths (slashes on POSIX) unless "
                                "--library-form is given.");
  // Keep this a reference: parsing writes into the bound fields later, and a copy would leave the
  // handler's options unfilled and the bindings pointing at a dead local.
  PathsOptions& resolveOptions = OptionsOf(resolve, run, RunResolve);
  resolve->List("PATH", "Paths to resolve", resolveOptions.paths, true);
  resolve->add_flag("--library-form", resolveOptions.libraryForm, "Print the library's own form (backslashes)");
  resolve->add_flag("--json", resolveOptions.json, kJsonHelp);

  Command* native = AddCommand(app,
                               "native",
                               "Paths as the operating system wants them",
                               "On POSIX, backslashes become slashes; on Windows, paths stay as they are.");
  // Uses the same struct type as resolve but has no --library-form flag, so libraryForm keeps its
  // default of false.
  PathsOptions& nativeOptions = OptionsOf(native, run, RunNative);
  native->List("PATH", "Paths in the library's form", nativeOptions.paths, true);
  native->add_flag("--json", nativeOptions.json, kJsonHelp);

  Command* match = AddCommand(app,
                              "match",
                              "Match texts against a wildcard pattern",
                              "* matches any run, ? any one character, everything else itself "
                              "(case-sensitive). Prints the texts that match; exit 1 when any does not.");
  MatchOptions& matchOptions = OptionsOf(match, run, RunMatch);
  // PATTERN has to be added before TEXT, since positionals are filled in the order they are added
  // and the first word must be the pattern.
  match->Argument("PATTERN", "Wildcard pattern", matchOptions.pattern);
  match->List("TEXT", "Texts to match", matchOptions.texts, true);
  match->add_flag("-q,--quiet", matchOptions.quiet, "Print nothing; the exit code tells whether all match");

  Command* version =
      AddCommand(app,
                 "version-compare",
                 "Compare two dotted versions, or test A OP B",
                 "With A B, prints a negative number when A is lower, 0 when equal, a positive one when higher: "
                 "the difference of the first differing field (7.9.2 against 7.9.10 gives -8), else of the field "
                 "counts. With A OP B (OP one of lt le eq ne ge gt), prints nothing and exits 0 when the "
                 "comparison holds, 1 when it does not: lindqar version-compare 7.9.2 lt 7.9.10.");
  VersionOptions& versionOptions = OptionsOf(version, run, RunVersionCompare);
  // Both forms arrive as one flat word list; RunVersionCompare checks the count and picks out the
  // operator.
  version->List("VERSIONS", "A B, or A OP B", versionOptions.words, true);
  version->add_flag("--json", versionOptions.json, kJsonHelp);
}

}  // namespace lindqar::tool
