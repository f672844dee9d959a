// lindqar resolve, native, sort, match, version-compare: text through the library.
#include "commands.h"
#include "output.h"

#include <lindqar/paths.h>
#include <lindqar/strings.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace lindqar::tool {
namespace {

struct PathsOptions {
  std::vector<std::string> paths;
};

int RunResolve(const PathsOptions& options) {
  for (const std::string& path : options.paths) std::printf("%s\n", qevResolvePath2(path.c_str()).GetString());
  return kExitSuccess;
}

int RunNative(const PathsOptions& options) {
  for (const std::string& path : options.paths) {
    std::printf("%s\n", qevGetNativePath(CString(path.c_str())).GetString());
  }
  return kExitSuccess;
}

struct SortOptions {
  bool natural = false;
  bool descending = false;
  bool ignoreCase = false;
};

int RunSort(const SortOptions& options) {
  CStringList lines;
  for (std::string line; std::getline(std::cin, line);) lines.AddTail(CString(line.c_str()));
  if (options.natural) {
    // Natural order weighs letters without regard to case already; the flag is the direction.
    qevAlphaSortStrings(&lines, options.descending ? 0 : 1);
  } else {
    qevSortStrings(&lines, options.ignoreCase ? 0 : 1);
  }
  const bool reverse = options.descending && !options.natural;
  for (POSITION pos = reverse ? lines.GetTailPosition() : lines.GetHeadPosition(); pos != nullptr;) {
    const CString& line = reverse ? lines.GetPrev(pos) : lines.GetNext(pos);
    std::printf("%s\n", line.GetString());
  }
  return kExitSuccess;
}

struct MatchOptions {
  std::string pattern;
  std::vector<std::string> texts;
};

int RunMatch(const MatchOptions& options) {
  int status = kExitSuccess;
  for (const std::string& text : options.texts) {
    if (qevStrMat(options.pattern.c_str(), text.c_str()) == 1) {
      std::printf("%s\n", text.c_str());
    } else {
      PrintError("no match: " + text);
      status = kExitNegative;
    }
  }
  return status;
}

struct VersionOptions {
  std::string first;
  std::string second;
};

int RunVersionCompare(const VersionOptions& options) {
  std::printf("%d\n", qevCompareVersions(options.first.c_str(), options.second.c_str()));
  return kExitSuccess;
}

}  // namespace

void AddTextCommands(CLI::App& app, Action& run) {
  CLI::App* resolve = AddCommand(app, "resolve", "Expand environment references in paths",
                                 "References: {$NAME}, then $NAME up to the next backslash, then %NAME%. "
                                 "Slashes become backslashes first; unset variables stay as written.");
  resolve->add_option("PATH", OptionsOf(resolve, run, RunResolve).paths, "Paths to resolve")->required();

  CLI::App* native = AddCommand(app, "native", "Paths as the operating system wants them",
                                "On POSIX, backslashes become slashes; on Windows, paths stay as they are.");
  native->add_option("PATH", OptionsOf(native, run, RunNative).paths, "Paths in the library's form")->required();

  CLI::App* sort = AddCommand(app, "sort", "Sort the lines of stdin, in byte or natural order",
                              "Natural order compares digit runs by value: item2 before item10.");
  SortOptions& sortOptions = OptionsOf(sort, run, RunSort);
  sort->add_flag("--natural", sortOptions.natural, "Natural order: digit runs by value, letters regardless of case");
  sort->add_flag("--descending", sortOptions.descending, "Largest first");
  sort->add_flag("--ignore-case", sortOptions.ignoreCase,
                 "Byte order without regard to case (natural order always is)");

  CLI::App* match = AddCommand(app, "match", "Match texts against a wildcard pattern",
                               "* matches any run, ? any one character, everything else itself "
                               "(case-sensitive). Prints the texts that match; exit 1 when any does not.");
  MatchOptions& matchOptions = OptionsOf(match, run, RunMatch);
  match->add_option("PATTERN", matchOptions.pattern, "Wildcard pattern")->required();
  match->add_option("TEXT", matchOptions.texts, "Texts to match")->required();

  CLI::App* version = AddCommand(app, "version-compare", "Compare two dotted versions",
                                 "Prints a negative number when A is lower, 0 when equal, a positive one "
                                 "when higher: the difference of the first differing field (7.9.2 against "
                                 "7.9.10 gives -8), else of the field counts.");
  VersionOptions& versionOptions = OptionsOf(version, run, RunVersionCompare);
  version->add_option("A", versionOptions.first, "First version")->required();
  version->add_option("B", versionOptions.second, "Second version")->required();
}

}  // namespace lindqar::tool
