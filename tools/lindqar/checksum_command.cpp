// SPDX-License-Identifier: MIT
// lindqar checksum: the library's CRC-32 of files or stdin (header lines left out), per
// file from 0 and, with --total, the list checksum of them all; with --check, the check
// of lines it printed before (checksum_check.cpp).
#include "checksum.h"
#include "commands.h"
#include "output.h"
#include "system.h"

#include <optional>
#include <string_view>

namespace lindqar::tool {
namespace {

// The list checksum as qevCheckSum computes it, file by file so that the bar moves: the
// running value continues over every file, and one that cannot be read adds nothing.
unsigned long TotalOf(const CCrc32Dynamic& engine, const std::vector<std::string>& files, Progress& progress) {
  // The per-file pass has already given these same sizes to the bar through ChecksumJobs::Add, so
  // their sum is both the extra work of this second pass and the point it starts from: with files
  // of 30 and 50 MiB the pass adds 80 MiB and goes on from 80.
  std::uint64_t before = 0;
  for (const std::string& file : files) before += SizeOf(file);
  progress.AddWork(before);
  unsigned long running = 0;
  std::uint64_t finished = before;
  for (const std::string& file : files) {
    // Holds the last count reported for this file, so that `finished` advances by the bytes really
    // read, not by the expected size; a file that cannot be opened leaves it at 0.
    std::uint64_t read = 0;
    const SourceSum sum = ChecksumOf(engine, file, running, [&](std::uint64_t bytes) {
      read = bytes;
      progress.Show(finished + bytes, "total: " + file);
    });
    // A failed source has no crc, so the value from before it is kept, even when part of the file
    // was read: with A, an unreadable B and C, the checksum of C continues from that of A.
    if (sum.crc) running = *sum.crc;
    finished += read;
  }
  progress.Wipe();
  return running;
}

// The total reads every file a second time, which a stream cannot give: the reason when
// one of `files` is one.
std::optional<std::string> StreamForTotal(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    if (file == "-" || IsStreamAt(file)) {
      return "--total reads every file twice, " + (file == "-" ? std::string("standard input") : "the stream " + file) +
             " cannot be read twice";
    }
  }
  return std::nullopt;
}

// Runs the command and returns its exit code. The options are copied because an empty file list
// gets "-" added; RunCheck does the same for itself and so takes them as given.
int RunChecksum(const ChecksumOptions& given) {
  if (given.check) return RunCheck(given);
  ChecksumOptions options = given;
  if (options.files.empty()) options.files.emplace_back("-");
  // Tested after the default "-" is filled in, so --total without any FILE is refused as well, and
  // before anything is read or printed.
  if (options.total) {
    if (const std::optional<std::string> refused = StreamForTotal(options.files)) {
      PrintError(*refused);
      return kExitTrouble;
    }
  }
  // Printed below through a view of length 1, because as a C string a NUL terminator would count
  // as empty and print nothing.
  const char end = options.zero ? '\0' : '\n';
  Progress progress(options.progress);
  CCrc32Dynamic engine;
  engine.Init();
  nlohmann::ordered_json files = nlohmann::ordered_json::array();
  int status = kExitSuccess;
  // ChecksumJobs calls this on the thread that calls Add and Finish, never on a worker, so `files`
  // and `status` are changed without a lock. A failure only sets the exit code; the files after it
  // are still reported.
  const ChecksumJobs::Report report = [&](const std::string& name, const SourceSum& sum) {
    if (!sum.crc) {
      PrintError(name + ": " + sum.failure);
      status = kExitNegative;
    }
    if (options.json) {
      nlohmann::ordered_json entry = nlohmann::ordered_json::object();
      entry["name"] = JsonText(name);
      // A default-constructed value is JSON null, which marks a file without a checksum.
      entry["crc32"] = sum.crc ? JsonText(CrcText(*sum.crc)) : nlohmann::ordered_json();
      entry["error"] = JsonTextOrNull(sum.failure);
      files.push_back(entry);
    } else if (sum.crc) {
      Print(SumLine(*sum.crc, name, options.zero));
      Print(std::string_view(&end, 1));
    }
  };
  {
    // The block ends the workers before the total is computed. Finish has to come first: the
    // destructor only stops and joins the threads, and files not yet reported would be dropped
    // without a line.
    ChecksumJobs jobs(engine, options.jobs > 0 ? options.jobs : UsableProcessors(), progress);
    for (const std::string& file : options.files) jobs.Add(file, SizeOf(file), report);
    jobs.Finish();
  }
  const std::optional<unsigned long> total =
      options.total ? std::optional<unsigned long>(TotalOf(engine, options.files, progress)) : std::nullopt;
  // Text lines are printed as each file is reported, but the JSON document is printed once, when
  // all results and the total are known.
  if (options.json) {
    nlohmann::ordered_json document = JsonDocument();
    document["files"] = files;
    document["total"] = total ? JsonText(CrcText(*total)) : nlohmann::ordered_json();
    PrintJson(document);
  } else if (total) {
    Print(TotalLine(*total));
    Print(std::string_view(&end, 1));
  }
  return status;
}

}  // namespace

void AddChecksumCommand(CLI::App& app, Action& run) {
  Command* checksum =
      AddCommand(app,
                 "checksum",
                 "CRC-32 of files or stdin, header lines left out; --check verifies",
                 "Prints the library's CRC-32 of each FILE from 0, as \"%08X  name\" (no FILE, or \"-\": stdin), "
                 "in the order of the arguments while up to -j files are read at once. Every FILE is opened as "
                 "the system names it and read as a stream: a FIFO, a pipe (/dev/stdin, <(...)) or a device too. "
                 "The first line and the '#' lines right after it are left out; the register is never inverted, "
                 "so the values differ from cksum's or zlib's. A name holding a backslash or a line end is "
                 "escaped as sha256sum does: the line starts with \"\\\", and \\\\, \\n, \\r stand for them "
                 "(not with -z, whose lines end at NUL). The --total line, \"# total %08X\", is a comment to "
                 "--check. With --check, each FILE is a list of such lines (\"HASH  name\" or \"HASH *name\"), "
                 "read line by line; blank lines and lines starting with '#' are passed over; every file listed "
                 "is checksummed again and reported as \"name: OK\", \"name: FAILED\" or \"name: FAILED open or "
                 "read\" (exit 1 when any is not OK, or when a list holds no checksum line). A progress bar is "
                 "drawn on stderr when it is a terminal and the files hold more than 64 MiB.");
  // The flags below are bound to these fields by reference and are filled in when the command line
  // is parsed, after this function has returned, so the options must outlive it.
  ChecksumOptions& options = OptionsOf(checksum, run, RunChecksum);
  checksum->List(
      "FILE", "Files to checksum (with --check: lists of checksum lines); \"-\" is stdin", options.files, false);
  // Has no effect together with --check, since RunChecksum hands over to RunCheck before it looks
  // at the total.
  checksum->add_flag("--total",
                     options.total,
                     "Also print the checksum of all files together (their bodies joined in order; "
                     "files that cannot be read add nothing) as a comment line");
  checksum->add_flag("-c,--check", options.check, "Read checksum lines from the FILEs and check them");
  checksum->add_flag(
      "--ignore-missing", options.ignoreMissing, "With --check: pass over listed files that do not exist");
  checksum->add_flag("--quiet", options.quiet, "With --check: print nothing for a file that is OK");
  checksum->add_flag("--status", options.status, "With --check: print nothing at all; the exit code tells");
  checksum->add_flag("--strict", options.strict, "With --check: fail on improperly formatted lines");
  checksum->add_flag("-w,--warn", options.warn, "With --check: name each improperly formatted line");
  // With --check this also sets where the lists are split and turns unescaping off, so a list
  // written with -z has to be checked with -z.
  checksum->add_flag("-z,--zero", options.zero, "Lines end at NUL, not at a line feed, and names are not escaped");
  // Zero is rejected here, so a value of 0 in RunChecksum means that the option was not given, and
  // UsableProcessors decides.
  checksum->add_option("-j,--jobs", options.jobs, "Read up to N files at once (default: one per processor)")
      ->type_name("N")
      ->check(CLI::PositiveNumber);
  checksum->add_flag("--progress", options.progress, "Draw the progress bar whatever stderr is and whatever the size");
  checksum->add_flag("--json", options.json, kJsonHelp);
}

}  // namespace lindqar::tool
