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

enum class Verdict { Ok, Failed, Unreadable, Missing };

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

class Checker {
 public:
  explicit Checker(const ChecksumOptions& options)
      : options_(options),
        terminator_(options.zero ? '\0' : '\n'),
        progress_(options.progress),
        engine_(Engine()),
        jobs_(engine_, options.jobs > 0 ? options.jobs : UsableProcessors(), progress_) {}

  // Checks one list; false when it fails as a whole or any of its files does.
  bool CheckList(const std::string& list) {
    InputFile input;
    if (!input.Open(list)) {
      PrintError(list + ": " + input.Failure());
      return false;
    }
    Tally tally;
    LineReader reader(input, terminator_, kLongestLine);
    std::size_t number = 0;
    LineReader::Got got = LineReader::Got::Line;
    for (std::string line; (got = reader.Next(line)) != LineReader::Got::End && got != LineReader::Got::Failed;) {
      ++number;
      TakeLine(list, number, got == LineReader::Got::Line ? &line : nullptr, tally);
    }
    jobs_.Finish();
    malformedInAll_ += tally.malformed;
    bool passed = true;
    if (got == LineReader::Got::Failed) {
      PrintError(list + ": " + input.Failure());
      passed = false;
    }
    if (tally.lines == 0) {
      PrintError(list + ": no properly formatted checksum lines found");
      return false;
    }
    if (!options_.status) Warn(list, tally);
    return passed && tally.failed == 0 && tally.unreadable == 0 && !(options_.strict && tally.malformed > 0) &&
           !(options_.ignoreMissing && tally.verified == 0);
  }

  // The JSON document of every list's results.
  void PrintDocument() const {
    nlohmann::ordered_json document = JsonDocument();
    document["results"] = results_;
    document["improperly_formatted_lines"] = malformedInAll_;
    PrintJson(document);
  }

 private:
  static CCrc32Dynamic Engine() {
    CCrc32Dynamic engine;
    engine.Init();
    return engine;
  }

  // Line `number` of `list` (null: one too long to be a checksum line).
  void TakeLine(const std::string& list, std::size_t number, const std::string* line, Tally& tally) {
    // Comments (the --total line among them) and blank lines are no checksum lines.
    if (line != nullptr && (line->empty() || (*line)[0] == '#' || (!options_.zero && *line == "\r"))) return;
    std::optional<ListedSum> sum = line != nullptr ? ParseSumLine(*line, options_.zero) : std::nullopt;
    if (!sum) {
      ++tally.malformed;
      if (options_.warn && !options_.status) {
        PrintError(list + ": " + std::to_string(number) + ": improperly formatted checksum line");
      }
      return;
    }
    ++tally.lines;
    const unsigned long expected = sum->crc;
    jobs_.Add(sum->name, SizeOf(sum->name), [this, &tally, expected](const std::string& name, const SourceSum& now) {
      Report(name, now, expected, tally);
    });
  }

  void Report(const std::string& name, const SourceSum& now, unsigned long expected, Tally& tally) {
    const Verdict verdict = now.crc ? (*now.crc == expected ? Verdict::Ok : Verdict::Failed)
                            : options_.ignoreMissing && now.missing ? Verdict::Missing
                                                                    : Verdict::Unreadable;
    if (verdict == Verdict::Missing) return;
    if (verdict == Verdict::Unreadable) {
      PrintError(name + ": " + now.failure);
      ++tally.unreadable;
    } else {
      ++tally.verified;
      if (verdict == Verdict::Failed) ++tally.failed;
    }
    if (options_.json) {
      nlohmann::ordered_json entry = nlohmann::ordered_json::object();
      entry["name"] = JsonText(name);
      entry["status"] = verdict == Verdict::Ok ? "ok" : verdict == Verdict::Failed ? "failed" : "unreadable";
      entry["error"] = JsonTextOrNull(now.failure);
      results_.push_back(entry);
    } else if (!options_.status && !(options_.quiet && verdict == Verdict::Ok)) {
      const char* word = verdict == Verdict::Ok ? "OK" : verdict == Verdict::Failed ? "FAILED" : "FAILED open or read";
      Print(ShownName(name, options_.zero) + ": " + word);
      Print(std::string_view(&terminator_, 1));
    }
  }

  void Warn(const std::string& list, const Tally& tally) const {
    if (tally.malformed > 0) {
      PrintError("warning: " + Count(tally.malformed, "line is", "lines are") + " improperly formatted");
    }
    if (tally.unreadable > 0) {
      PrintError("warning: " + Count(tally.unreadable, "listed file", "listed files") + " could not be read");
    }
    if (tally.failed > 0) {
      PrintError("warning: " + Count(tally.failed, "computed checksum", "computed checksums") + " did not match");
    }
    if (options_.ignoreMissing && tally.verified == 0) PrintError(list + ": no file was verified");
  }

  const ChecksumOptions& options_;
  char terminator_;
  Progress progress_;
  CCrc32Dynamic engine_;
  ChecksumJobs jobs_;
  nlohmann::ordered_json results_ = nlohmann::ordered_json::array();
  std::size_t malformedInAll_ = 0;
};

}  // namespace

int RunCheck(const ChecksumOptions& options) {
  std::vector<std::string> lists = options.files;
  if (lists.empty()) lists.emplace_back("-");
  Checker checker(options);
  bool allPassed = true;
  for (const std::string& list : lists) allPassed = checker.CheckList(list) && allPassed;
  if (options.json) checker.PrintDocument();
  return allPassed ? kExitSuccess : kExitNegative;
}

}  // namespace lindqar::tool
