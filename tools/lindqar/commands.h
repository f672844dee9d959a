// SPDX-License-Identifier: MIT
// The subcommands of the lindqar tool. Each Add function puts its subcommands on the
// application; when the command line chooses one, the parse leaves the work to do in
// `run`, and main calls it once parsing is over.
#ifndef LINDQAR_TOOL_COMMANDS_H
#define LINDQAR_TOOL_COMMANDS_H

#include <CLI/CLI.hpp>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace lindqar::tool {

// The work of the chosen subcommand; it returns the process's exit code (output.h).
using Action = std::function<int()>;

// A subcommand whose positional arguments reach it exactly as given. CLI11 2.1 reads a
// list option's "[a,b]" as the two items "a" and "b" and "[x]" as "x", and hands what
// follows "--" back to the parent when no positional option is left open. So positional
// arguments are no CLI11 options: the words no option takes are CLI11's extras, which keep
// every argument as written, main passes on what follows "--" itself, and TakeArguments
// hands both out in order.
class Command : public CLI::App {
 public:
  Command(std::string summary, std::string name, CLI::App* parent)
      : CLI::App(std::move(summary), std::move(name), parent) {}

  // A required argument NAME (shown in the help) and where it goes.
  void Argument(const std::string& name, const std::string& description, std::string& value);
  // The trailing list NAME, after the single arguments, and where its arguments go.
  void List(const std::string& name, const std::string& description, std::vector<std::string>& values, bool required);
  // Hands the extras, then the arguments after "--", to the arguments in order and the rest
  // to the list. Throws CLI::ParseError for an unknown option (an extra that looks like
  // one and comes before "--"), CLI::RequiredError for an argument left out or a required
  // list left empty, CLI::ExtrasError for words beyond them.
  void TakeArguments();

  // The words after the first "--" of the command line, which main keeps from CLI11.
  static void SetWordsAfterDashes(std::vector<std::string> words);

 private:
  struct Slot {
    std::string name;
    std::string* value;
  };
  CLI::Option* Show(const std::string& name, const std::string& description);

  std::list<std::vector<std::string>> shown_;  // what CLI11's options of the help hold: nothing
  std::vector<Slot> arguments_;
  std::vector<std::string>* list_ = nullptr;
  std::string listName_;
  bool listRequired_ = false;
};

// The help as CLI11 writes it, but a list of arguments is shown as "FILE..." in the
// usage line.
class HelpFormatter : public CLI::Formatter {
 public:
  std::string make_option_usage(const CLI::Option* option) const override;
};

// A subcommand: `summary` stands in the list of `lindqar --help`, `details` (when given)
// at the end of the subcommand's own help, which says nothing of the other commands.
Command* AddCommand(CLI::App& app, const std::string& name, const std::string& summary,
                    const std::string& details = std::string());

// The options of `command`, kept alive by its callback: when the command line chooses
// `command`, its arguments are taken and `run` becomes `action` on them.
template <class Options>
Options& OptionsOf(Command* command, Action& run, int (*action)(const Options&)) {
  auto options = std::make_shared<Options>();
  command->callback([command, options, &run, action] {
    command->TakeArguments();
    run = [options, action] { return action(*options); };
  });
  return *options;
}

// env: the environment as the library sees it.
void AddEnvCommand(CLI::App& app, Action& run);
// find, fetch: the working-directory search and the shared data files.
void AddSearchCommands(CLI::App& app, Action& run);
// checksum: CRC-32 of files, header lines left out, and the check of such lines.
void AddChecksumCommand(CLI::App& app, Action& run);
// sort: the lines of files or stdin in the library's orders.
void AddSortCommand(CLI::App& app, Action& run);
// resolve, native, match, version-compare: text through the library.
void AddTextCommands(CLI::App& app, Action& run);
// whoami, tail, time: the running instance, file-name tails, time stamps.
void AddIdentityCommands(CLI::App& app, Action& run);

}  // namespace lindqar::tool

#endif  // LINDQAR_TOOL_COMMANDS_H
