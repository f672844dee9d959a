// SPDX-License-Identifier: MIT
// lindqar checksum's parts: the checksum of one source, several at once in argument order
// with the progress bar following them, the lines the command prints and reads back
// (`--check`), and the check.
//
//   "CA6598D0  run.cns"        a file's checksum line ("CA6598D0 *run.cns" is read too)
//   "\CA6598D0  a\\b\nc"       a name holding a backslash or a line end: escaped, as
//                              sha256sum does, and the line marked by a leading "\"
//   "# total CA6598D0"         --total's line: a comment, which --check passes over
#ifndef LINDQAR_TOOL_CHECKSUM_H
#define LINDQAR_TOOL_CHECKSUM_H

#include "progress.h"

#include <lindqar/identity.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lindqar::tool {

struct ChecksumOptions {
  std::vector<std::string> files;  // files, or with --check the lists of lines; "-" is stdin
  bool total = false;
  bool check = false;
  bool quiet = false;          // --check: no line for a file that is OK
  bool status = false;         // --check: no output at all, the exit code tells
  bool strict = false;         // --check: an improperly formatted line fails the check
  bool warn = false;           // --check: each improperly formatted line is named
  bool ignoreMissing = false;  // --check: a listed file that does not exist is passed over
  bool zero = false;           // lines end at NUL, names are not escaped
  bool json = false;
  bool progress = false;  // the bar whatever stderr is and whatever the size
  unsigned jobs = 0;      // files read at once; 0: one per processor
};

// A checksum, or why there is none.
struct SourceSum {
  std::optional<unsigned long> crc;
  std::string failure;
  bool missing = false;  // the file does not exist
};

// The checksum of `name` as the system names it ("-": standard input), header lines left
// out, continuing from `start`; `progress` is told the bytes read so far. Every source is
// read as a stream (StreamCrc32), the same value as the library's file form.
SourceSum ChecksumOf(const CCrc32Dynamic& engine, const std::string& name, unsigned long start,
                     const CrcProgress& progress);

// Checksums of several files at once, reported in the order they were added, on the
// thread that adds them; that thread also draws the bar.
class ChecksumJobs {
 public:
  using Report = std::function<void(const std::string& name, const SourceSum& sum)>;

  // `jobs` files at once (at least 1); no more than a few times that wait in memory.
  ChecksumJobs(const CCrc32Dynamic& engine, unsigned jobs, Progress& progress);
  ~ChecksumJobs();
  ChecksumJobs(const ChecksumJobs&) = delete;
  ChecksumJobs& operator=(const ChecksumJobs&) = delete;

  // Queues `name` (of `size` bytes for the bar); `report` is called once its checksum and
  // those of every file added before it are reported.
  void Add(const std::string& name, std::uint64_t size, Report report);
  // Reports every file added.
  void Finish();

 private:
  struct Job;
  void Work();
  void ReportFirst();

  CCrc32Dynamic engine_;
  Progress& progress_;
  std::size_t window_;
  std::mutex mutex_;
  std::condition_variable queued_, finished_;
  std::deque<std::shared_ptr<Job>> jobs_;     // added, not yet reported, in order
  std::deque<std::shared_ptr<Job>> waiting_;  // added, not yet started
  std::uint64_t reportedBytes_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

// The size of `name` when it is a regular file; 0 otherwise ("-", a stream, missing).
std::uint64_t SizeOf(const std::string& name);

// The checksum as eight upper-case hex digits.
std::string CrcText(unsigned long crc);
// "XXXXXXXX  name", escaped when the name holds a backslash, a line feed or a carriage
// return (never with `zero`, whose lines end at NUL).
std::string SumLine(unsigned long crc, const std::string& name, bool zero);
// --total's line: "# total XXXXXXXX".
std::string TotalLine(unsigned long crc);
// The name as shown in --check's lines: escaped, with the leading "\", as in SumLine.
std::string ShownName(const std::string& name, bool zero);

struct ListedSum {
  unsigned long crc = 0;
  std::string name;
};
// A checksum line (hex digits in either case; "  " or " *" before the name; escaped unless
// `zero`) without its line end; nullopt when it is no such line, a NUL inside it included.
std::optional<ListedSum> ParseSumLine(std::string line, bool zero);

// --check: checks the lines of each list (options.files) against the files they name.
int RunCheck(const ChecksumOptions& options);

}  // namespace lindqar::tool

#endif  // LINDQAR_TOOL_CHECKSUM_H
