// SPDX-License-Identifier: MIT
// Exit codes, error lines, standard output and JSON of the lindqar tool.
#include "output.h"

#include <lindqar/paths.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace lindqar::tool {
namespace {

// The first failed write's reason; once set, nothing more is written.
std::optional<std::string>& OutputFailure() {
  // Built on the first call and shared by Print, FlushOutput and FinishOutput; nothing here resets
  // it, so one failure silences standard output for the rest of the run.
  static std::optional<std::string> failure;
  return failure;
}

void Fail(int error) {
  // An `error` of 0 means no reason is known, and the general text stands in for it.
  OutputFailure() = error != 0 ? std::generic_category().message(error) : std::string("the output failed");
}

}  // namespace

// Goes straight to stderr, so errors can still be told after standard output has failed.
void PrintError(const std::string& message) { std::fprintf(stderr, "lindqar: %s\n", message.c_str()); }

void Print(std::string_view text) {
  if (OutputFailure() || text.empty()) return;
  // Cleared first, or a value left by an earlier call could be reported as the reason of this
  // failure.
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) Fail(errno);
}

void PrintLine(std::string_view text) {
  Print(text);
  Print("\n");
}

void FlushOutput() {
  if (OutputFailure()) return;
  errno = 0;
  if (std::fflush(stdout) != 0) Fail(errno);
}

std::optional<std::string> FinishOutput() {
  FlushOutput();
  // Comes after the flush, which records its own failure with a reason; the stream's error flag
  // alone gives none, hence 0.
  if (!OutputFailure() && std::ferror(stdout)) Fail(0);
  return OutputFailure();
}

std::string ShownPath(const std::string& libraryPath, bool libraryForm) {
  return libraryForm ? libraryPath : std::string(qevGetNativePath(CString(libraryPath.c_str())).GetString());
}

nlohmann::ordered_json JsonDocument() {
  nlohmann::ordered_json document = nlohmann::ordered_json::object();
  document["version"] = kJsonSchemaVersion;
  return document;
}

nlohmann::ordered_json JsonText(const std::string& bytes) {
  std::string utf8;
  utf8.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      // Two UTF-8 bytes for one: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
      utf8 += static_cast<char>(0xC0 | (byte >> 6));
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return utf8;
}

nlohmann::ordered_json JsonTextOrNull(const std::string& bytes) {
  return bytes.empty() ? nlohmann::ordered_json() : JsonText(bytes);
}

nlohmann::ordered_json JsonPath(const std::string& libraryPath) {
  if (libraryPath.empty()) return nullptr;
  nlohmann::ordered_json path = nlohmann::ordered_json::object();
  path["path"] = JsonText(ShownPath(libraryPath, false));
  path["library_path"] = JsonText(libraryPath);
  return path;
}

// dump throws on text that is not valid UTF-8, so strings of raw bytes have to pass through
// JsonText before they get here.
void PrintJson(const nlohmann::ordered_json& document) { PrintLine(document.dump(2)); }

}  // namespace lindqar::tool
