// SPDX-License-Identifier: MIT
// lindqar whoami, tail, time: the running instance, file-name tails and time stamps.
#include "commands.h"
#include "output.h"

#include <lindqar/environment.h>
#include <lindqar/identity.h>

#include <cstdio>
#include <string>

namespace lindqar::tool {
namespace {

// Answers three small questions about the running process: who it is, a unique file-name tail, and
// the local time. Each Run function asks the library, prints the result and returns the exit code;
// whoami alone has an option, for JSON. AddIdentityCommands registers them through OptionsOf, so
// the chosen function is stored during parsing and called afterwards.
struct WhoamiOptions {
  bool json = false;
};

// Pads the label to 12 columns; "application", with 11 characters, keeps one space before its
// value. The buffer would cut a label over 15 characters.
std::string Field(const char* label, const std::string& value) {
  char head[16];
  std::snprintf(head, sizeof head, "%-12s", label);
  return head + value;
}

int RunWhoami(const WhoamiOptions& options) {
  // Every part absent, so the record fills them from the running process.
  CDoredudUserId record;
  // The record's version is "Unknown" until its host sets one; the tool's host is the
  // installation, whose release names the version.
  const std::string release = qevGetEnv("ZAV_VERSION");
  // An empty release is not handed over, since it would replace the record's own "Unknown".
  if (!release.empty()) record.SetAppVersion(release.c_str());
  const std::string version = record.GetAppVersion().GetString();
  if (options.json) {
    nlohmann::ordered_json document = JsonDocument();
    document["application"] = JsonText(record.GetAppName().GetString());
    // A default-made JSON value is null, so a reader can tell an unset release from a real
    // version; the text output says the same in words.
    document["app_version"] = release.empty() ? nlohmann::ordered_json() : JsonText(version);
    document["user"] = JsonText(record.GetUserId().GetString());
    document["host"] = JsonText(record.GetHostName().GetString());
    document["pid"] = record.GetPid();
    document["share_id"] = record.GetShareId();
    PrintJson(document);
    return kExitSuccess;
  }
  PrintLine(Field("application", record.GetAppName().GetString()));
  PrintLine(Field("version", release.empty() ? version + " (ZAV_VERSION is not set)" : version));
  PrintLine(Field("user", record.GetUserId().GetString()));
  PrintLine(Field("host", record.GetHostName().GetString()));
  PrintLine(Field("pid", std::to_string(record.GetPid())));
  PrintLine(Field("share id", std::to_string(record.GetShareId())));
  return kExitSuccess;
}

// OptionsOf takes its options type from the action's parameter, so a command without options still
// needs a type to name.
struct NoOptions {};

int RunTail(const NoOptions& /*options*/) {
  CString tail;
  qevGenerateUniqueFileNameTail(tail);
  PrintLine(tail.GetString());
  return kExitSuccess;
}

int RunTime(const NoOptions& /*options*/) {
  const std::string now = qevGetTimeString();
  // The empty string is the sign of failure; nothing is then written to stdout, so a script does
  // not take a blank line for a time.
  if (now.empty()) {
    PrintError("the current time cannot be converted to local time");
    return kExitNegative;
  }
  PrintLine(now);
  return kExitSuccess;
}

}  // namespace

void AddIdentityCommands(CLI::App& app, Action& run) {
  Command* whoami = AddCommand(app,
                               "whoami",
                               "This instance as a user identity record: application, user, host, pid...",
                               "The version is the release in ZAV_VERSION; without it the record's own "
                               "\"Unknown\".");
  whoami->add_flag("--json", OptionsOf(whoami, run, RunWhoami).json, kJsonHelp);
  // The returned options are not needed, but the call is: it sets the callback that fills `run`.
  // Without it the command would parse and then end with kExitTrouble. The callback also rejects
  // stray words, as in `tail -- x`.
  OptionsOf(AddCommand(app, "tail", "A unique file-name tail: _user_host_YYYY_MM_DD_hh_mm_ss"), run, RunTail);
  OptionsOf(AddCommand(app, "time", "The current local time as YYYY-MM-DD hh:mm:ss"), run, RunTime);
}

}  // namespace lindqar::tool
