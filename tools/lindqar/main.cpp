// lindqar: the command-line companion of the lindqar70 library. It shows what the library
// sees and computes — working directories, settings files, shared data files, flows,
// checksums, path and string answers — each subcommand a thin call of the public API.
//
//   WDIR='site/work/alice;site/work/project' ZAV_HOME=site/install lindqar env
//
// Results go to stdout, errors to stderr as "lindqar: <message>"; the exit codes are in
// output.h.
#include "commands.h"
#include "output.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <vector>

namespace {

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
  const std::string message = app->get_subcommands().empty() && !extras.empty()
                                  ? (extras.front()[0] == '-' ? "unknown option: " : "unknown command: ") + extras.front()
                                  : std::string(error.what());
  return "lindqar: " + message + " (see '" + command + " --help')\n";
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"See what the lindqar70 library sees: working directories, settings files, "
               "shared data files, flows, checksums, paths and strings.",
               "lindqar"};
  app.set_version_flag("--version", "lindqar " LINDQAR_TOOL_VERSION, "Print the version and exit");
  app.require_subcommand(1);
  app.failure_message(FailureLine);
  app.footer("Exit codes: 0 success, 1 a negative answer (not found, no match, copy refused), "
             "2 a usage error.\n");

  lindqar::tool::Action run;
  lindqar::tool::AddEnvCommand(app, run);
  lindqar::tool::AddSearchCommands(app, run);
  lindqar::tool::AddChecksumCommand(app, run);
  lindqar::tool::AddTextCommands(app, run);
  lindqar::tool::AddIdentityCommands(app, run);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Help and version are "errors" with the code 0, printed to stdout; everything else
    // CLI11 rejects is a usage error, whatever its own code.
    const int code = app.exit(error, std::cout, std::cerr);
    return code == 0 ? lindqar::tool::kExitSuccess : lindqar::tool::kExitUsage;
  }
  return run ? run() : lindqar::tool::kExitUsage;
}
