// SPDX-License-Identifier: MIT
// What every subcommand of the lindqar tool shares: exit codes, error lines, standard
// output with its write errors kept, paths as shown, and the pieces of its JSON output.
//
//   PrintLine(ShownPath(found, options.libraryForm));
//   nlohmann::ordered_json doc = JsonDocument();   // {"version": 1}
//   doc["path"] = JsonPath(found);                 // {"path": "/w/x", "library_path": "\w\x"}
//   PrintJson(doc);
#ifndef LINDQAR_TOOL_OUTPUT_H
#define LINDQAR_TOOL_OUTPUT_H

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace lindqar::tool {

// Exit codes: 0 success; 1 a negative answer (not found, no match, copy refused, a file
// that cannot be read, a checksum that does not match, a comparison that does not hold,
// an installation check that fails); 2 trouble: a usage error, output that cannot be
// written, input of sort that cannot be read or held.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitNegative = 1;
inline constexpr int kExitTrouble = 2;

// Writes "lindqar: <message>" and a line end to stderr.
void PrintError(const std::string& message);

// ---- standard output ---------------------------------------------------------------------
// Written in large blocks. The first failed write is kept with its reason, and nothing is
// written after it; FinishOutput tells.

void Print(std::string_view text);
void PrintLine(std::string_view text);
// Hands what is buffered to the system now (before a progress bar is drawn on a terminal
// that standard output shares).
void FlushOutput();
// Flushes standard output: the reason of the first failed write, or nullopt when every
// write went through.
std::optional<std::string> FinishOutput();

// ---- paths ---------------------------------------------------------------------------------

// A path the library gave, as shown: the system's own form (qevGetNativePath: slashes on
// POSIX, unchanged on Windows), or the library's backslash form when `libraryForm`.
std::string ShownPath(const std::string& libraryPath, bool libraryForm);

// ---- JSON ------------------------------------------------------------------------------------
// Keys in snake_case; absent values are null. Text is 8-bit in the host's code page: each
// byte from 0x80 up is written as the Latin-1 character of that code, so that any bytes
// make valid JSON (UTF-8).

inline constexpr int kJsonSchemaVersion = 1;

// {"version": kJsonSchemaVersion}, the start of every JSON document of the tool.
nlohmann::ordered_json JsonDocument();
// `bytes` as a JSON string, bytes from 0x80 up as Latin-1.
nlohmann::ordered_json JsonText(const std::string& bytes);
// As JsonText, null when `bytes` is empty.
nlohmann::ordered_json JsonTextOrNull(const std::string& bytes);
// {"path": the system's form, "library_path": the library's form}; null when empty.
nlohmann::ordered_json JsonPath(const std::string& libraryPath);
// The document, indented, and a line end on standard output.
void PrintJson(const nlohmann::ordered_json& document);

// The sentence `--json` options share in their help.
inline constexpr const char* kJsonHelp =
    "Print JSON (schema \"version\" 1; bytes from 0x80 up as their Latin-1 characters)";

}  // namespace lindqar::tool

#endif  // LINDQAR_TOOL_OUTPUT_H
