// lindqar checksum: the library's CRC-32 of files (header lines left out), per file from
// 0 and, with --total, the list checksum of them all.
#include "commands.h"
#include "output.h"
#include "system.h"

#include <lindqar/identity.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace lindqar::tool {
namespace {

// Below this many bytes in all, no progress bar: the checksums come in a blink.
constexpr std::uintmax_t kProgressThreshold = 64ull * 1024 * 1024;
constexpr int kBarWidth = 30;

struct ChecksumOptions {
  std::vector<std::string> files;
  bool total = false;
};

// A bar on stderr with the share of bytes done and the file being read, drawn before each
// file; it is wiped before any line of output, so that results and errors stay readable
// when stdout and stderr are the same terminal.
class Progress {
 public:
  Progress(bool shown, std::uintmax_t totalBytes) : shown_(shown), total_(totalBytes) {}
  ~Progress() { Wipe(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // Shows the bar while `file` (of `bytes` bytes) is read.
  void Start(const std::string& file, std::uintmax_t bytes) {
    if (!shown_) return;
    const int percent = total_ == 0 ? 100 : static_cast<int>(done_ * 100 / total_);
    const int filled = percent * kBarWidth / 100;
    std::fflush(stdout);
    std::fprintf(stderr, "\r[%s%s] %3d%%  %.40s", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(kBarWidth - filled), ' ').c_str(), percent, file.c_str());
    std::fflush(stderr);
    drawn_ = true;
    done_ += bytes;
  }

  // Clears the bar's line, before a line of output.
  void Wipe() {
    if (!drawn_) return;
    std::fprintf(stderr, "\r%*s\r", kBarWidth + 48, "");
    std::fflush(stderr);
    drawn_ = false;
  }

 private:
  bool shown_;
  bool drawn_ = false;
  std::uintmax_t total_;
  std::uintmax_t done_ = 0;
};

std::uintmax_t SizeOf(const std::string& file) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(std::filesystem::path(file), error);
  return error ? 0 : size;
}

int RunChecksum(const ChecksumOptions& options) {
  std::vector<std::uintmax_t> sizes;
  std::uintmax_t totalBytes = 0;
  for (const std::string& file : options.files) {
    sizes.push_back(SizeOf(file));
    totalBytes += sizes.back();
  }
  // With --total every file is read twice: once alone, once by the list checksum.
  const std::uintmax_t work = options.total ? 2 * totalBytes : totalBytes;
  Progress progress(StderrIsTerminal() && totalBytes > kProgressThreshold, work);

  CCrc32Dynamic engine;
  engine.Init();
  int status = kExitSuccess;
  for (std::size_t i = 0; i < options.files.size(); ++i) {
    const std::string& file = options.files[i];
    std::error_code error;
    if (std::filesystem::is_directory(std::filesystem::path(file), error)) {
      progress.Wipe();
      PrintError(file + ": is a directory");
      status = kExitNegative;
      continue;
    }
    progress.Start(file, sizes[i]);
    unsigned long crc = 0;
    const unsigned long result = engine.FileCrc32Win32(file.c_str(), crc);
    progress.Wipe();
    if (result != 0) {
      PrintError(file + ": " + std::system_category().message(static_cast<int>(result)));
      status = kExitNegative;
      continue;
    }
    std::printf("%08lX  %s\n", crc & 0xFFFFFFFFul, file.c_str());
  }
  if (options.total) {
    CStringList list;
    for (const std::string& file : options.files) list.AddTail(CString(file.c_str()));
    progress.Start("total", totalBytes);
    const unsigned long sum = qevCheckSum(list);
    progress.Wipe();
    std::printf("%08lX  total\n", sum & 0xFFFFFFFFul);
  }
  return status;
}

}  // namespace

void AddChecksumCommand(CLI::App& app, Action& run) {
  CLI::App* checksum = AddCommand(
      app, "checksum", "CRC-32 of files, header lines left out",
      "Prints the library's CRC-32 of each FILE from 0, as \"%08X  name\". The first line and the "
      "'#' lines right after it are left out; the register is never inverted, so the values "
      "differ from cksum's or zlib's.");
  ChecksumOptions& options = OptionsOf(checksum, run, RunChecksum);
  checksum->add_option("FILE", options.files, "Files to checksum")->required();
  checksum->add_flag("--total", options.total,
                     "Also print the checksum of all files together (their bodies joined in order; "
                     "files that cannot be read add nothing)");
}

}  // namespace lindqar::tool
