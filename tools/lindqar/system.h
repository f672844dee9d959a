// What the lindqar tool asks of the operating system itself, one file per system
// (system_posix.cpp, system_win32.cpp): everything else goes through the library.
#ifndef LINDQAR_TOOL_SYSTEM_H
#define LINDQAR_TOOL_SYSTEM_H

#include <string>

namespace lindqar::tool {

// True when the process's standard error is a terminal (a progress bar is then shown).
bool StderrIsTerminal();

}  // namespace lindqar::tool

#endif  // LINDQAR_TOOL_SYSTEM_H
