// SPDX-License-Identifier: MIT
// lindqar: the command-line companion of the lindqar70 library. It shows what the library
// sees and computes — working directories, settings files, shared data files, flows,
// checksums, path and string answers — each subcommand a thin call of the public API.
//
//   WDIR='site/work/alice;site/work/project' ZAV_HOME=site/install lindqar env
//
// Results go to stdout, errors to stderr as "lindqar: <message>"; the exit codes are in
// output.h. Every argument reaches its command exactly as given (commands.h).
#include "commands.h"
#include "output.h"

#include <lindqar/version.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

namespace {

// CLI11's sentences begin with a capital ("The following argument was not expected");
// ours are lower case after "lindqar:". A word in capitals (a name: "NAME is required")
// stays as it is.
std::string LowerFirst(std::string message) {
  if (message.size() >= 2 && std::isupper(static_cast<unsigned char>(message[0])) &&
      !std::isupper(static_cast<unsigned char>(message[1]))) {
    message[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(message[0])));
  }
  return message;
}

// A CLI11 error as one line of ours; the hint names the help of the subcommand concerned.
std::string FailureLine(const CLI::App* app, const CLI::Error& error) {
  std::string command = "lindqar";
  for (std::vector<CLI::App*> chosen = app->get_subcommands(); !chosen.empty();
       chosen = chosen.front()->get_subcommands()) {
    command += " " + chosen.front()->get_name();
  }
  // A mistyped command is left over as an extra argument, which CLI11 reports as a missing
  // subcommand; name it instead.
  const std::vector<std::string> extras = app->remaining();
  const std::string message =
      app->get_subcommands().empty() && !extras.empty()
          ? (extras.front()[0] == '-' ? "unknown option: " : "unknown command: ") + extras.front()
          : LowerFirst(error.what());
  return "lindqar: " + message + " (see '" + command + " --help')\n";
}

// Help and version go to stdout through the tool's own output, so that a failed write
// of them is told like any other; the usage errors to stderr.
int Exit(CLI::App& app, const CLI::Error& error) {
  std::ostringstream out;
  std::ostringstream err;
  const int code = app.exit(error, out, err);
  lindqar::tool::Print(out.str());
  std::fputs(err.str().c_str(), stderr);
  return code == 0 ? lindqar::tool::kExitSuccess : lindqar::tool::kExitTrouble;
}

// The tool, from its command line to its exit code.
int RunTool(int argc, char** argv) {
  CLI::App app{"See what the lindqar70 library sees: working directories, settings files, "
               "shared data files, flows, checksums, paths and strings.",
               "lindqar"};
  // The tool's own version, and the one of the library it has loaded (which may be another
  // build than the headers it was compiled with).
  // The copyright and licence lines follow, as the GNU tools print them.
  app.set_version_flag("--version",
                       std::string("lindqar " LINDQAR_TOOL_VERSION " (lindqar70 library ") +
                           lindqar::qevGetLibraryVersion() +
                           ")\n"
                           "Copyright (C) 2026 The lindqar70 authors.\n"
                           "License MIT: <https://opensource.org/licenses/MIT>.\n"
                           "This is free software: you are free to change and redistribute it.\n"
                           "There is NO WARRANTY, to the extent permitted by law.",
                       "Print the tool's and the library's version and exit");
  app.formatter(std::make_shared<lindqar::tool::HelpFormatter>());
  app.require_subcommand(1);
  app.failure_message(FailureLine);

  lindqar::tool::Action run;
  lindqar::tool::AddEnvCommand(app, run);
  lindqar::tool::AddSearchCommands(app, run);
  lindqar::tool::AddChecksumCommand(app, run);
  lindqar::tool::AddSortCommand(app, run);
  lindqar::tool::AddTextCommands(app, run);
  lindqar::tool::AddIdentityCommands(app, run);
  app.footer("Exit codes: 0 success; 1 a negative answer (not found, no match, copy refused, a file that "
             "cannot be read, a failed check or comparison); 2 trouble (a usage error, output that cannot "
             "be written, input of sort that cannot be read or held, no memory left).\n");

  // CLI11 reads the words before the first "--"; the commands take those after it as
  // they are (commands.h).
  int parsed = 1;
  while (parsed < argc && std::string(argv[parsed]) != "--") ++parsed;
  lindqar::tool::Command::SetWordsAfterDashes(std::vector<std::string>(argv + std::min(parsed + 1, argc), argv + argc));

  int code = lindqar::tool::kExitTrouble;
  try {
    app.parse(parsed, argv);
    code = run ? run() : lindqar::tool::kExitTrouble;
  } catch (const CLI::ParseError& error) {
    // Help and version are "errors" with the code 0; everything else CLI11 or a command
    // rejects on its command line is a usage error, whatever its own code.
    code = Exit(app, error);
  }
  if (const std::optional<std::string> failure = lindqar::tool::FinishOutput()) {
    lindqar::tool::PrintError("write error: " + *failure);
    return lindqar::tool::kExitTrouble;
  }
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  // Whatever fails on the way is trouble, told as such, never an abort; the messages are
  // written without a string that could not be allocated.
  try {
    return RunTool(argc, argv);
  } catch (const std::bad_alloc&) {
    // Memory ran out anywhere: a sort whose lines do not fit, a limit of the process.
    std::fputs("lindqar: out of memory\n", stderr);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "lindqar: %s\n", failure.what());
  } catch (...) {
    std::fputs("lindqar: unexpected failure\n", stderr);
  }
  return lindqar::tool::kExitTrouble;
}
