// SPDX-License-Identifier: MIT
// lindqar checksum --check: the lines the command printed, read back and checked as
// sha256sum -c does. Each list is read line by line, and only the files being checked
// wait in memory, so a list of any length takes the same memory.
#include "checksum.h"
#include "input.h"
#include "output.h"
#include "system.h"

#include <string_view>

namespace lindqar::tool {
namespace {

// A longer line is no checksum line (a name of the system is far shorter).
constexpr std::size_t kLongestLine = std::size_t{1} << 20;

enum class Verdict { kOk, kFailed, kUnreadable, kMissing };

// "1 line is", "3 lines are".
std::string Count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The counts of one list, told after it as sha256sum tells them.
struct Tally {
  std::size_t lines = 0;  // properly formatted
  std::size_t malformed = 0;
  std::size_t failed = 0;
  std::size_t unreadable = 0;
  std::size_t verified = 0;  // OK or FAILED
};

}  // namespace

int RunCheck(const ChecksumOptions& options) {
  std::vector<std::string> lists = options.files;
  if (lists.empty()) lists.push_back("-");
  const char terminator = options.zero ? '\0' : '\n';

  Progress progress(options.progress);
  CCrc32Dynamic engine;
  engine.Init();
  nlohmann::ordered_json results = nlohmann::ordered_json::array();
  std::size_t malformedInAll = 0;
  bool allPassed = true;
  ChecksumJobs jobs(engine, options.jobs > 0 ? options.jobs : UsableProcessors(), progress);
  for (const std::string& list : lists) {
    InputFile input;
    if (!input.Open(list)) {
      PrintError(list + ": " + input.Failure());
      allPassed = false;
      continue;
    }
    Tally tally;
    const auto report = [&](const std::string& name, const SourceSum& now, unsigned long expected) {
      const Verdict verdict = now.crc ? (*now.crc == expected ? Verdict::kOk : Verdict::kFailed)
                              : options.ignoreMissing && now.missing ? Verdict::kMissing
                                                                     : Verdict::kUnreadable;
      if (verdict == Verdict::kMissing) return;
      if (verdict == Verdict::kUnreadable) {
        PrintError(name + ": " + now.failure);
        ++tally.unreadable;
      } else {
        ++tally.verified;
        if (verdict == Verdict::kFailed) ++tally.failed;
      }
      if (options.json) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        entry["name"] = JsonText(name);
        entry["status"] = verdict == Verdict::kOk ? "ok" : verdict == Verdict::kFailed ? "failed" : "unreadable";
        entry["error"] = JsonTextOrNull(now.failure);
        results.push_back(entry);
      } else if (!options.status && !(options.quiet && verdict == Verdict::kOk)) {
        const char* word = verdict == Verdict::kOk       ? "OK"
                           : verdict == Verdict::kFailed ? "FAILED"
                                                         : "FAILED open or read";
        Print(ShownName(name, options.zero) + ": " + word);
        Print(std::string_view(&terminator, 1));
      }
    };

    LineReader reader(input, terminator, kLongestLine);
    std::size_t number = 0;
    LineReader::Got got = LineReader::kLine;
    for (std::string line; (got = reader.Next(line)) != LineReader::kEnd && got != LineReader::kFailed;) {
      ++number;
      // Comments (the --total line among them) and blank lines are no checksum lines.
      if (got == LineReader::kLine && !line.empty() && line[0] == '#') continue;
      if (got == LineReader::kLine && (line.empty() || (!options.zero && line == "\r"))) continue;
      std::optional<ListedSum> sum = got == LineReader::kLine ? ParseSumLine(line, options.zero) : std::nullopt;
      if (!sum) {
        ++tally.malformed;
        if (options.warn && !options.status) {
          PrintError(list + ": " + std::to_string(number) + ": improperly formatted checksum line");
        }
        continue;
      }
      ++tally.lines;
      const unsigned long expected = sum->crc;
      jobs.Add(sum->name, SizeOf(sum->name), [&report, expected](const std::string& name, const SourceSum& now) {
        report(name, now, expected);
      });
    }
    jobs.Finish();
    if (got == LineReader::kFailed) {
      PrintError(list + ": " + input.Failure());
      allPassed = false;
    }
    malformedInAll += tally.malformed;
    if (tally.lines == 0) {
      PrintError(list + ": no properly formatted checksum lines found");
      allPassed = false;
      continue;
    }
    if (!options.status && !options.json) {
      if (tally.malformed > 0) {
        PrintError("warning: " + Count(tally.malformed, "line is", "lines are") + " improperly formatted");
      }
      if (tally.unreadable > 0) {
        PrintError("warning: " + Count(tally.unreadable, "listed file", "listed files") + " could not be read");
      }
      if (tally.failed > 0) {
        PrintError("warning: " + Count(tally.failed, "computed checksum", "computed checksums") + " did not match");
      }
      if (options.ignoreMissing && tally.verified == 0) PrintError(list + ": no file was verified");
    }
    allPassed = allPassed && tally.failed == 0 && tally.unreadable == 0 && !(options.strict && tally.malformed > 0) &&
                !(options.ignoreMissing && tally.verified == 0);
  }
  if (options.json) {
    nlohmann::ordered_json document = JsonDocument();
    document["results"] = results;
    document["improperly_formatted_lines"] = malformedInAll;
    PrintJson(document);
  }
  return allPassed ? kExitSuccess : kExitNegative;
}

}  // namespace lindqar::tool
