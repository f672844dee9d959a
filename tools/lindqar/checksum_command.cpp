// SPDX-License-Identifier: MIT
// lindqar checksum: the library's CRC-32 of files or stdin (header lines left out), per
// file from 0 and, with --total, the list checksum of them all; with --check, the check
// of lines it printed before (checksum_check.cpp).
#include "checksum.h"
#include "commands.h"
#include "input.h"
#include "output.h"
#include "system.h"

#include <lindqar/platform.h>

#include <system_error>

namespace lindqar::tool {
namespace {

// The attribute bits of CFileStatus that tell what an entry is.
constexpr unsigned kDirectoryBit = 0x10;
constexpr unsigned kDeviceBit = 0x40;
constexpr unsigned kSystemBit = 0x04;
constexpr unsigned kArchiveBit = 0x20;

// Why the library could not checksum `name`: its result code in words, or what the entry
// is when it is no file to read.
std::string FailureOf(const std::string& name, unsigned long result) {
  CFileStatus status;
  if (CFile::GetStatus(name.c_str(), status) != 0) {
    const unsigned bits = status.m_attribute;
    // The library reads regular files only. A device, or (on POSIX) a pipe or socket,
    // which has the system bit without the archive bit of a file, is refused as such.
    if ((bits & kDeviceBit) != 0 || ((bits & kSystemBit) != 0 && (bits & kArchiveBit) == 0)) {
      return "not a regular file";
    }
  }
  // The data-error code is the library's own, whatever the system's code of that number.
  if (result == kCrcDataError) return "read error";
  return std::system_category().message(static_cast<int>(result));
}

}  // namespace

std::uint64_t SizeOf(const std::string& name) {
  CFileStatus status;
  if (name == "-" || CFile::GetStatus(name.c_str(), status) == 0) return 0;
  return (status.m_attribute & kDirectoryBit) != 0 ? 0 : status.m_size;
}

SourceSum ChecksumOf(const CCrc32Dynamic& engine, const std::string& name, Progress& progress) {
  SourceSum sum;
  CFileStatus status;
  if (name != "-" && CFile::GetStatus(name.c_str(), status) != 0 && (status.m_attribute & kDirectoryBit) != 0) {
    sum.failure = "is a directory";
    return sum;
  }
  progress.Begin(name);
  std::uint64_t read = 0;
  const CrcProgress follow = [&](std::uint64_t bytes) {
    read = bytes;
    progress.Update(bytes);
  };
  unsigned long crc = 0;
  unsigned long result = 0;
  if (name == "-") {
    UseBinaryInput();
    result = engine.StreamCrc32(ReadStandardInput, crc, follow);
  } else {
    result = engine.FileCrc32Progress(name.c_str(), crc, follow);
  }
  progress.End(read);
  if (result == 0) {
    sum.crc = crc;
  } else {
    sum.failure = name == "-" ? std::string("read error") : FailureOf(name, result);
  }
  return sum;
}

namespace {

int RunChecksum(const ChecksumOptions& given) {
  if (given.check) return RunCheck(given);
  ChecksumOptions options = given;
  if (options.files.empty()) options.files.push_back("-");
  std::uint64_t totalBytes = 0;
  for (const std::string& file : options.files) {
    if (options.total && file == "-") {
      PrintError("--total reads every file twice, standard input cannot be read twice");
      return kExitTrouble;
    }
    totalBytes += SizeOf(file);
  }
  // With --total every file is read twice: once alone, once for the list checksum.
  Progress progress(options.progress || (StderrIsTerminal() && totalBytes > kProgressThreshold),
                    options.total ? 2 * totalBytes : totalBytes);

  CCrc32Dynamic engine;
  engine.Init();
  nlohmann::ordered_json files = nlohmann::ordered_json::array();
  int status = kExitSuccess;
  for (const std::string& file : options.files) {
    const SourceSum sum = ChecksumOf(engine, file, progress);
    progress.Wipe();
    if (!sum.crc) {
      PrintError(file + ": " + sum.failure);
      status = kExitNegative;
    }
    if (options.json) {
      nlohmann::ordered_json entry = nlohmann::ordered_json::object();
      entry["name"] = JsonText(file);
      entry["crc32"] = sum.crc ? JsonText(CrcText(*sum.crc)) : nlohmann::ordered_json();
      entry["error"] = JsonTextOrNull(sum.failure);
      files.push_back(entry);
    } else if (sum.crc) {
      PrintLine(SumLine(*sum.crc, file));
    }
  }
  std::optional<unsigned long> total;
  if (options.total) {
    // The list checksum as qevCheckSum computes it, file by file so that the bar moves:
    // the running value continues over every file, and one that cannot be read adds
    // nothing.
    unsigned long running = 0;
    for (const std::string& file : options.files) {
      progress.Begin("total: " + file);
      std::uint64_t read = 0;
      const unsigned long before = running;
      if (engine.FileCrc32Progress(file.c_str(), running, [&](std::uint64_t bytes) {
            read = bytes;
            progress.Update(bytes);
          }) != 0) {
        running = before;
      }
      progress.End(read);
    }
    progress.Wipe();
    total = running;
  }
  if (options.json) {
    nlohmann::ordered_json document = JsonDocument();
    document["files"] = files;
    document["total"] = total ? JsonText(CrcText(*total)) : nlohmann::ordered_json();
    PrintJson(document);
  } else if (total) {
    PrintLine(SumLine(*total, "total"));
  }
  return status;
}

}  // namespace

void AddChecksumCommand(CLI::App& app, Action& run) {
  Command* checksum =
      AddCommand(app,
                 "checksum",
                 "CRC-32 of files or stdin, header lines left out; --check verifies",
                 "Prints the library's CRC-32 of each FILE from 0, as \"%08X  name\" (no FILE, or \"-\": stdin). "
                 "The first line and the '#' lines right after it are left out; the register is never inverted, "
                 "so the values differ from cksum's or zlib's. A name holding a backslash or a line end is "
                 "escaped as sha256sum does: the line starts with \"\\\", and \\\\, \\n, \\r stand for them. "
                 "Directories and other entries that are no regular file are refused. With --check, each FILE "
                 "is a list of such lines: every file listed is checksummed again and reported as \"name: OK\", "
                 "\"name: FAILED\" or \"name: FAILED open or read\" (exit 1 when any is not OK; the total line "
                 "names no file and is not to be listed). A progress bar is drawn on stderr when it is a "
                 "terminal and the files hold more than 64 MiB.");
  ChecksumOptions& options = OptionsOf(checksum, run, RunChecksum);
  checksum->List(
      "FILE", "Files to checksum (with --check: lists of checksum lines); \"-\" is stdin", options.files, false);
  checksum->add_flag("--total",
                     options.total,
                     "Also print the checksum of all files together (their bodies joined in order; "
                     "files that cannot be read add nothing)");
  checksum->add_flag("-c,--check", options.check, "Read checksum lines from the FILEs and check them");
  checksum->add_flag("--quiet", options.quiet, "With --check: print nothing for a file that is OK");
  checksum->add_flag("--status", options.status, "With --check: print nothing at all; the exit code tells");
  checksum->add_flag("--progress", options.progress, "Draw the progress bar whatever stderr is and whatever the size");
  checksum->add_flag("--json", options.json, kJsonHelp);
}

}  // namespace lindqar::tool
