// SPDX-License-Identifier: MIT
// lindqar checksum --check: the lines the command printed, read back and checked as
// sha256sum -c does.
#include "checksum.h"
#include "input.h"
#include "output.h"
#include "system.h"

#include <string_view>

namespace lindqar::tool {
namespace {

enum class Verdict { kOk, kFailed, kUnreadable };

// "1 line is", "3 lines are".
std::string Count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

int RunCheck(const ChecksumOptions& options) {
  std::vector<std::string> lists = options.files;
  if (lists.empty()) lists.push_back("-");

  // Every list first, so that the bar knows the work in all.
  std::vector<ListedSum> listed;
  std::size_t malformed = 0;
  int status = kExitSuccess;
  for (const std::string& list : lists) {
    std::string text;
    if (const std::optional<std::string> failure = ReadAll(list, text)) {
      PrintError(list + ": " + *failure);
      status = kExitNegative;
      continue;
    }
    const std::size_t before = listed.size();
    for (std::size_t start = 0; start < text.size();) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      if (std::optional<ListedSum> sum = ParseSumLine(text.substr(start, end - start))) {
        listed.push_back(std::move(*sum));
      } else {
        ++malformed;
      }
      start = end + 1;
    }
    if (listed.size() == before) {
      PrintError(list + ": no properly formatted checksum lines found");
      status = kExitNegative;
    }
  }

  std::uint64_t totalBytes = 0;
  for (const ListedSum& sum : listed) totalBytes += SizeOf(sum.name);
  Progress progress(options.progress || (StderrIsTerminal() && totalBytes > kProgressThreshold), totalBytes);
  CCrc32Dynamic engine;
  engine.Init();
  nlohmann::ordered_json results = nlohmann::ordered_json::array();
  std::size_t failed = 0, unreadable = 0;
  for (const ListedSum& sum : listed) {
    const SourceSum now = ChecksumOf(engine, sum.name, progress);
    progress.Wipe();
    const Verdict verdict = !now.crc ? Verdict::kUnreadable : *now.crc == sum.crc ? Verdict::kOk : Verdict::kFailed;
    if (verdict == Verdict::kUnreadable) {
      PrintError(sum.name + ": " + now.failure);
      ++unreadable;
    } else if (verdict == Verdict::kFailed) {
      ++failed;
    }
    if (options.json) {
      nlohmann::ordered_json entry = nlohmann::ordered_json::object();
      entry["name"] = JsonText(sum.name);
      entry["status"] = verdict == Verdict::kOk ? "ok" : verdict == Verdict::kFailed ? "failed" : "unreadable";
      entry["error"] = JsonTextOrNull(now.failure);
      results.push_back(entry);
    } else if (!options.status && !(options.quiet && verdict == Verdict::kOk)) {
      const char* word = verdict == Verdict::kOk       ? "OK"
                         : verdict == Verdict::kFailed ? "FAILED"
                                                       : "FAILED open or read";
      PrintLine(ShownName(sum.name) + ": " + word);
    }
  }
  if (options.json) {
    nlohmann::ordered_json document = JsonDocument();
    document["results"] = results;
    document["improperly_formatted_lines"] = malformed;
    PrintJson(document);
  }
  if (!options.status) {
    if (malformed > 0) PrintError("warning: " + Count(malformed, "line is", "lines are") + " improperly formatted");
    if (unreadable > 0) {
      PrintError("warning: " + Count(unreadable, "listed file", "listed files") + " could not be read");
    }
    if (failed > 0) {
      PrintError("warning: " + Count(failed, "computed checksum", "computed checksums") + " did not match");
    }
  }
  return failed > 0 || unreadable > 0 ? kExitNegative : status;
}

}  // namespace lindqar::tool
