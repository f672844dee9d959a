// SPDX-License-Identifier: MIT
// The lindqar tool's contact with Windows: the only tool file that includes a system
// header.
#include "system.h"

#include <cstdio>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace lindqar::tool {

bool StderrIsTerminal() { return ::_isatty(::_fileno(stderr)) != 0; }

int TerminalColumns() {
  CONSOLE_SCREEN_BUFFER_INFO info = {};
  if (!::GetConsoleScreenBufferInfo(::GetStdHandle(STD_ERROR_HANDLE), &info)) return 80;
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  return columns > 0 ? columns : 80;
}

void UseBinaryInput() { ::_setmode(::_fileno(stdin), _O_BINARY); }
void UseBinaryOutput() { ::_setmode(::_fileno(stdout), _O_BINARY); }

std::optional<std::string> AbsolutePath(const std::string& libraryPath) {
  char buffer[MAX_PATH * 4];
  const DWORD length = ::GetFullPathNameA(libraryPath.c_str(), sizeof buffer, buffer, nullptr);
  if (length == 0 || length >= sizeof buffer) return std::nullopt;
  return std::string(buffer, length);
}

}  // namespace lindqar::tool
