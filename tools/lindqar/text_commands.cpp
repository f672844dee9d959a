// lindqar resolve, native, sort, match, version-compare: text through the library.
#include "commands.h"
#include "output.h"

#include <lindqar/paths.h>
#include <lindqar/strings.h>

#include <cstdio>
#include <iostream>
#include <memory>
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
  auto resolve = std::make_shared<PathsOptions>();
  CLI::App* resolveCommand = app.add_subcommand("resolve", "Expand environment references in paths");
  resolveCommand->footer(
      "References: {$NAME}, then $NAME up to the next backslash, then %NAME%. Slashes become "
      "backslashes first; unset variables stay as written.\n");
  resolveCommand->add_option("PATH", resolve->paths, "Paths to resolve")->required();
  resolveCommand->callback([resolve, &run] { run = [resolve] { return RunResolve(*resolve); }; });

  auto native = std::make_shared<PathsOptions>();
  CLI::App* nativeCommand = app.add_subcommand("native", "Paths as the operating system wants them");
  nativeCommand->footer("On POSIX, backslashes become slashes; on Windows, paths stay as they are.\n");
  nativeCommand->add_option("PATH", native->paths, "Paths in the library's form")->required();
  nativeCommand->callback([native, &run] { run = [native] { return RunNative(*native); }; });

  auto sort = std::make_shared<SortOptions>();
  CLI::App* sortCommand = app.add_subcommand("sort", "Sort the lines of stdin, in byte or natural order");
  sortCommand->footer("Natural order compares digit runs by value: item2 before item10.\n");
  sortCommand->add_flag("--natural", sort->natural, "Natural order: digit runs by value, letters regardless of case");
  sortCommand->add_flag("--descending", sort->descending, "Largest first");
  sortCommand->add_flag("--ignore-case", sort->ignoreCase, "Byte order without regard to case (natural order always is)");
  sortCommand->callback([sort, &run] { run = [sort] { return RunSort(*sort); }; });

  auto match = std::make_shared<MatchOptions>();
  CLI::App* matchCommand = app.add_subcommand("match", "Match texts against a wildcard pattern");
  matchCommand->footer(
      "* matches any run, ? any one character, everything else itself (case-sensitive). Prints "
      "the texts that match; exit 1 when any does not.\n");
  matchCommand->add_option("PATTERN", match->pattern, "Wildcard pattern")->required();
  matchCommand->add_option("TEXT", match->texts, "Texts to match")->required();
  matchCommand->callback([match, &run] { run = [match] { return RunMatch(*match); }; });

  auto version = std::make_shared<VersionOptions>();
  CLI::App* versionCommand = app.add_subcommand("version-compare", "Compare two dotted versions");
  versionCommand->footer(
      "Prints a negative number when A is lower, 0 when equal, a positive one when higher: the "
      "difference of the first differing field (7.9.2 against 7.9.10 gives -8), else of the "
      "field counts.\n");
  versionCommand->add_option("A", version->first, "First version")->required();
  versionCommand->add_option("B", version->second, "Second version")->required();
  versionCommand->callback([version, &run] { run = [version] { return RunVersionCompare(*version); }; });
}

}  // namespace lindqar::tool
