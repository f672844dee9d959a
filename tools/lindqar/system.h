// SPDX-License-Identifier: MIT
// What the lindqar tool asks of the operating system itself, one file per system
// (system_posix.cpp, system_win32.cpp): everything else goes through the library.
#ifndef LINDQAR_TOOL_SYSTEM_H
#define LINDQAR_TOOL_SYSTEM_H

#include <optional>
#include <string>

namespace lindqar::tool {

// True when the process's standard error is a terminal (a progress bar is then shown).
bool StderrIsTerminal();
// The width of the terminal of standard error in columns; 80 when it cannot be told.
int TerminalColumns();

// Standard input (output) passes bytes unchanged: on Windows the C run-time's text mode
// would turn CR LF into LF and end the input at a Ctrl-Z byte. Nothing to do on POSIX.
void UseBinaryInput();
void UseBinaryOutput();

// A directory path in the library's form made absolute against the current directory
// (unchanged when it is absolute already): "a\b" in /home/u gives "\home\u\a\b" on POSIX;
// Windows resolves it as the system does. nullopt when the current directory cannot be
// read.
std::optional<std::string> AbsolutePath(const std::string& libraryPath);

}  // namespace lindqar::tool

#endif  // LINDQAR_TOOL_SYSTEM_H
