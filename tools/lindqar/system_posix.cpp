// The lindqar tool's contact with a POSIX system: the only tool file that includes a
// system header.
#include "system.h"

#include <lindqar/environment.h>

#include <cstdio>

#include <unistd.h>

namespace lindqar::tool {

bool StderrIsTerminal() { return ::isatty(::fileno(stderr)) == 1; }

// The library's rule on POSIX, by the XDG base-directory rules: "XDG_DATA_HOME" when it
// is an absolute path, else "$HOME/.local/share"; no home, no folder.
std::optional<std::string> UserDataFallback() {
  const std::string data = qevGetEnv("XDG_DATA_HOME");
  if (!data.empty() && data[0] == '/') return data;
  const std::string home = qevGetEnv("HOME");
  if (home.empty()) return std::nullopt;
  return home + "/.local/share";
}

}  // namespace lindqar::tool
