// SPDX-License-Identifier: MIT
// lindqar checksum's parts: the checksum of one source with the progress bar following
// the read, the lines the command prints and reads back (`--check`), and the check.
//
//   "CA6598D0  run.cns"        a file's checksum line
//   "\CA6598D0  a\\b\nc"       a name holding a backslash or a line end: escaped, as
//                              sha256sum does, and the line marked by a leading "\"
#ifndef LINDQAR_TOOL_CHECKSUM_H
#define LINDQAR_TOOL_CHECKSUM_H

#include "progress.h"

#include <lindqar/identity.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lindqar::tool {

struct ChecksumOptions {
  std::vector<std::string> files;  // files, or with --check the lists of lines; "-" is stdin
  bool total = false;
  bool check = false;
  bool quiet = false;   // --check: no line for a file that is OK
  bool status = false;  // --check: no output at all, the exit code tells
  bool json = false;
  bool progress = false;  // the bar whatever stderr is and whatever the size
};

// The bar is shown on a terminal above this many bytes in all (or always with --progress).
inline constexpr std::uint64_t kProgressThreshold = 64ull * 1024 * 1024;

// A checksum, or why there is none.
struct SourceSum {
  std::optional<unsigned long> crc;
  std::string failure;
};

// The checksum from 0 of the file `name` ("-": standard input), header lines left out,
// `progress` following the read.
SourceSum ChecksumOf(const CCrc32Dynamic& engine, const std::string& name, Progress& progress);
// The size of the file `name` as the library sees it; 0 for "-" or when it cannot be told.
std::uint64_t SizeOf(const std::string& name);

// The checksum as eight upper-case hex digits.
std::string CrcText(unsigned long crc);
// "XXXXXXXX  name", escaped when the name holds a backslash, a line feed or a carriage
// return.
std::string SumLine(unsigned long crc, const std::string& name);
// The name as shown in --check's lines: escaped, with the leading "\", as in SumLine.
std::string ShownName(const std::string& name);

struct ListedSum {
  unsigned long crc = 0;
  std::string name;
};
// A line SumLine wrote (hex digits in either case), without its line end; nullopt when it
// is no such line.
std::optional<ListedSum> ParseSumLine(std::string line);

// checksum --check: reads the lists, checksums every file named, reports each.
int RunCheck(const ChecksumOptions& options);

}  // namespace lindqar::tool

#endif  // LINDQAR_TOOL_CHECKSUM_H
