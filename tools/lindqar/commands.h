// The subcommands of the lindqar tool. Each Add function puts its subcommands on the
// application; when the command line chooses one, the parse leaves the work to do in
// `run`, and main calls it once parsing is over.
#ifndef LINDQAR_TOOL_COMMANDS_H
#define LINDQAR_TOOL_COMMANDS_H

#include <CLI/CLI.hpp>

#include <functional>
#include <memory>
#include <string>

namespace lindqar::tool {

// The work of the chosen subcommand; it returns the process's exit code (output.h).
using Action = std::function<int()>;

// A subcommand: `summary` stands in the list of `lindqar --help`, `details` (when given)
// at the end of the subcommand's own help.
inline CLI::App* AddCommand(CLI::App& app, const std::string& name, const std::string& summary,
                            const std::string& details = std::string()) {
  CLI::App* command = app.add_subcommand(name, summary);
  if (!details.empty()) command->footer(details + "\n");
  return command;
}

// The options of `command`, kept alive by its callback: when the command line chooses
// `command`, `run` becomes `action` on them.
template <class Options>
Options& OptionsOf(CLI::App* command, Action& run, int (*action)(const Options&)) {
  auto options = std::make_shared<Options>();
  command->callback([options, &run, action] { run = [options, action] { return action(*options); }; });
  return *options;
}

// env: the environment as the library sees it.
void AddEnvCommand(CLI::App& app, Action& run);
// find, fetch: the working-directory search and the shared data files.
void AddSearchCommands(CLI::App& app, Action& run);
// checksum: CRC-32 of files, header lines left out.
void AddChecksumCommand(CLI::App& app, Action& run);
// resolve, native, sort, match, version-compare: text through the library.
void AddTextCommands(CLI::App& app, Action& run);
// whoami, tail, time: the running instance, file-name tails, time stamps.
void AddIdentityCommands(CLI::App& app, Action& run);

}  // namespace lindqar::tool

#endif  // LINDQAR_TOOL_COMMANDS_H
