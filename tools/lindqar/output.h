// What every subcommand of the lindqar tool shares: exit codes, error lines and the
// pieces of its JSON output.
#ifndef LINDQAR_TOOL_OUTPUT_H
#define LINDQAR_TOOL_OUTPUT_H

#include <string>

namespace lindqar::tool {

// Exit codes: 0 success, 1 a negative answer (not found, no match, copy refused, a file
// that cannot be read), 2 a usage error (the command line could not be parsed).
enum ExitCode : int { kExitSuccess = 0, kExitNegative = 1, kExitUsage = 2 };

// Writes "lindqar: <message>" and a line end to stderr.
void PrintError(const std::string& message);

// `text` as a JSON string literal, quotes included. Bytes from 0x80 up pass unchanged
// (the library's text is 8-bit, in the host's code page); control bytes are escaped.
std::string JsonString(const std::string& text);

}  // namespace lindqar::tool

#endif  // LINDQAR_TOOL_OUTPUT_H
