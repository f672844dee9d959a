// lindqar whoami, tail, time: the running instance, file-name tails and time stamps.
#include "commands.h"
#include "output.h"

#include <lindqar/identity.h>

#include <cstdio>
#include <string>

namespace lindqar::tool {
namespace {

int RunWhoami() {
  // Every part absent, so the record fills them from the running process.
  const CDoredudUserId record;
  std::printf("%-12s%s\n", "application", record.GetAppName().GetString());
  std::printf("%-12s%s\n", "version", record.GetAppVersion().GetString());
  std::printf("%-12s%s\n", "user", record.GetUserId().GetString());
  std::printf("%-12s%s\n", "host", record.GetHostName().GetString());
  std::printf("%-12s%ld\n", "pid", record.GetPid());
  std::printf("%-12s%llu\n", "share id", static_cast<unsigned long long>(record.GetShareId()));
  return kExitSuccess;
}

int RunTail() {
  CString tail;
  qevGenerateUniqueFileNameTail(tail);
  std::printf("%s\n", tail.GetString());
  return kExitSuccess;
}

int RunTime() {
  const std::string now = qevGetTimeString();
  if (now.empty()) {
    PrintError("the current time cannot be converted to local time");
    return kExitNegative;
  }
  std::printf("%s\n", now.c_str());
  return kExitSuccess;
}

}  // namespace

void AddIdentityCommands(CLI::App& app, Action& run) {
  AddCommand(app, "whoami", "This instance as a user identity record: application, user, host, pid...")
      ->callback([&run] { run = RunWhoami; });
  AddCommand(app, "tail", "A unique file-name tail: _user_host_YYYY_MM_DD_hh_mm_ss")->callback([&run] { run = RunTail; });
  AddCommand(app, "time", "The current local time as YYYY-MM-DD hh:mm:ss")->callback([&run] { run = RunTime; });
}

}  // namespace lindqar::tool
