// SPDX-License-Identifier: MIT
// The subcommands' common ground: literal positional arguments and one help per command.
#include "commands.h"

#include <map>

namespace lindqar::tool {
namespace {

std::vector<std::string>& WordsAfterDashes() {
  static std::vector<std::string> words;
  return words;
}

// How HelpFormatter shows the options that stand for positional arguments.
struct Shown {
  bool list = false;      // "NAME..."
  bool required = false;  // without the brackets of an optional one
};
std::map<const CLI::Option*, Shown>& ShownArguments() {
  static std::map<const CLI::Option*, Shown> shown;
  return shown;
}

}  // namespace

std::string HelpFormatter::make_option_usage(const CLI::Option* option) const {
  std::string usage = CLI::Formatter::make_option_usage(option);
  const auto found = ShownArguments().find(option);
  if (found == ShownArguments().end() || usage.size() < 2 || usage.front() != '[') return usage;
  usage = usage.substr(1, usage.size() - 2) + (found->second.list ? "..." : "");
  return found->second.required ? usage : "[" + usage + "]";
}

void Command::SetWordsAfterDashes(std::vector<std::string> words) { WordsAfterDashes() = std::move(words); }

CLI::Option* Command::Show(const std::string& name, const std::string& description) {
  allow_extras();
  // An option that may take no more than zero arguments is never given one: it only
  // names the argument in the help.
  return add_option(name, shown_.emplace_back(), description)->expected(0, 0)->allow_extra_args(false)->type_name("");
}

void Command::Argument(const std::string& name, const std::string& description, std::string& value) {
  ShownArguments()[Show(name, description)] = Shown{false, true};
  arguments_.push_back({name, &value});
}

void Command::List(const std::string& name, const std::string& description, std::vector<std::string>& values,
                   bool required) {
  ShownArguments()[Show(name, description)] = Shown{true, required};
  list_ = &values;
  listName_ = name;
  listRequired_ = required;
}

void Command::TakeArguments() {
  std::vector<std::string> words;
  for (const auto& [kind, text] : missing_) {
    // Every word that is no option comes as NONE.
    if (kind != CLI::detail::Classifier::NONE)
      throw CLI::ParseError("unknown option: " + text, CLI::ExitCodes::ExtrasError);
    words.push_back(text);
  }
  words.insert(words.end(), WordsAfterDashes().begin(), WordsAfterDashes().end());
  std::size_t next = 0;
  for (const Slot& slot : arguments_) {
    if (next == words.size()) throw CLI::RequiredError(slot.name);
    *slot.value = words[next++];
  }
  if (list_ != nullptr) {
    list_->assign(words.begin() + static_cast<std::ptrdiff_t>(next), words.end());
    if (listRequired_ && list_->empty()) throw CLI::RequiredError(listName_);
  } else if (next < words.size()) {
    std::string extra;
    for (std::size_t i = next; i < words.size(); ++i) extra += (i == next ? "" : " ") + words[i];
    throw CLI::ExtrasError(std::string(words.size() - next == 1 ? "The following argument was not expected: "
                                                                : "The following arguments were not expected: ") +
                               extra,
                           CLI::ExitCodes::ExtrasError);
  }
}

Command* AddCommand(CLI::App& app, const std::string& name, const std::string& summary, const std::string& details) {
  auto command = std::make_shared<Command>(summary, name, &app);
  // A subcommand takes its parent's footer otherwise: the help of one command would end
  // with what concerns the whole tool.
  command->footer(details.empty() ? std::string() : details + "\n");
  Command* added = command.get();
  app.add_subcommand(std::move(command));
  return added;
}

}  // namespace lindqar::tool
