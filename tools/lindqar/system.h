// What the lindqar tool asks of the operating system itself, one file per system
// (system_posix.cpp, system_win32.cpp): everything else goes through the library.
#ifndef LINDQAR_TOOL_SYSTEM_H
#define LINDQAR_TOOL_SYSTEM_H

#include <optional>
#include <string>

namespace lindqar::tool {

// True when the process's standard error is a terminal (a progress bar is then shown).
bool StderrIsTerminal();

// The per-user data folder the library falls back on when neither "LOCALAPPDATA" nor
// "APPDATA" is set, as the system writes it; nullopt when the system has none. The env
// command uses it to show where the app-data folder would be without creating it.
std::optional<std::string> UserDataFallback();

}  // namespace lindqar::tool

#endif  // LINDQAR_TOOL_SYSTEM_H
