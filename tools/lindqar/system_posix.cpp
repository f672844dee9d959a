// SPDX-License-Identifier: MIT
// The lindqar tool's contact with a POSIX system: the only tool file that includes a
// system header.
#include "system.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/ioctl.h>
#include <unistd.h>

namespace lindqar::tool {

bool StderrIsTerminal() { return ::isatty(::fileno(stderr)) == 1; }

int TerminalColumns() {
  winsize size = {};
  if (::ioctl(::fileno(stderr), TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return 80;
  return size.ws_col;
}

void UseBinaryInput() {}
void UseBinaryOutput() {}

std::optional<std::string> AbsolutePath(const std::string& libraryPath) {
  // The library hands paths to the system with every backslash read as a slash.
  if (!libraryPath.empty() && (libraryPath[0] == '\\' || libraryPath[0] == '/')) return libraryPath;
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (buffer.size() >= (1u << 20)) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
  std::string absolute = buffer.data();
  std::replace(absolute.begin(), absolute.end(), '/', '\\');
  if (absolute.back() != '\\') absolute += '\\';
  return absolute + libraryPath;
}

}  // namespace lindqar::tool
