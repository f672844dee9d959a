// SPDX-License-Identifier: MIT
// File copy: the content of one file under a new name, published whole or not at all.
//
// The bytes go into a temporary file of the library's own in the destination's directory
// (".lindqar-<process number>-<n>.tmp", created exclusively). Only when it is complete and
// closed does it take the destination's name (os::publishFile): without the overwrite flag
// by a step that fails when the name exists, with it by an atomic replace. Until then an
// old destination stays whole; any failure removes the temporary file, and a process
// killed mid-way leaves at most that file, never a partial one under the final name, for
// the next reader to take for a good copy. Source and destination that are one file under
// two names (the same text, a hard or a symbolic link) are never touched. A read or write
// failure mid-copy goes on to the caller as the file exception it is.
#include <lindqar/paths.h>

#include <atomic>
#include <memory>
#include <string>

#include "os/os.h"

namespace lindqar {
namespace {

// The transfer block; any size gives the same result. With the historical 10240 bytes a
// 256 MiB copy ran at 0.37x of cp (system calls dominate); from 256 KiB on it runs at cp's
// speed (0.98x to 1.06x over several runs of bench/copy_bench.cpp); larger blocks gain
// nothing.
constexpr UINT kBlockSize = 256u << 10;

// Names tried for the temporary file; each one taken (a leftover of a killed copy, or
// another thread's) costs one more attempt.
constexpr int kTemporaryAttempts = 100;

// A failed close of the source changes nothing: everything was read.
void CloseQuietly(CFile& file) {
  try {
    file.Close();
  } catch (CFileException* e) {
    e->Delete();
  }
}

// The destination's directory as its text gives it, separator included: "" for a bare
// name, "C:" for a drive-relative one. Both separators count, as the system reads both.
std::string DirectoryOf(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/");
  if (cut != std::string::npos) return path.substr(0, cut + 1);
  if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
  return std::string();
}

// The temporary file of one copy: removed when the copy ends without publishing it,
// whichever way it ends (a refusal, a failure, an exception).
class TemporaryFile {
 public:
  TemporaryFile() = default;
  ~TemporaryFile() {
    // The file is ours: removed even when it came out read-only (a umask of 0222).
    if (!path_.empty()) static_cast<void>(os::removeCreatedFile(path_));
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Creates a new file of a unique name in the directory of `destination`, open in
  // `file` for writing; false when none can be created there.
  bool Create(const std::string& destination, CFile& file) {
    static std::atomic<unsigned long> sequence{0};
    const std::string stem = DirectoryOf(destination) + ".lindqar-" + std::to_string(os::processId()) + "-";
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
      const std::string candidate = stem + std::to_string(sequence.fetch_add(1)) + ".tmp";
      CFileException error;  // failure is reported by the result, not thrown
      if (file.Open(candidate.c_str(), CFile::modeCreate | CFile::modeCreateNew | CFile::modeWrite, &error)) {
        path_ = candidate;
        return true;
      }
      // A name that is taken is passed over; anything else (a missing or read-only
      // directory, a full disk) ends the attempts.
      if (!os::fileAttributes(candidate)) return false;
    }
    return false;
  }

  const std::string& path() const { return path_; }
  // The file has taken its final name: nothing is left to remove.
  void Published() { path_.clear(); }

 private:
  std::string path_;
};

// True when `destination` names the file open in `source`, under any name; also true when
// that cannot be told, so that nothing is risked.
bool SameFile(const CFile& source, const CString& destination) {
  const os::Result<os::FileIdentity> read = os::fileIdentity(source.m_hFile);
  const os::Result<os::FileIdentity> written = os::entryIdentity(destination.str());
  return !read || !written || *read == *written;
}

// A failure on the temporary file is reported under the name the caller asked for.
void RenameFailure(CFileException* e, const TemporaryFile& temporary, const CString& destination) {
  if (e->m_strFileName == temporary.path().c_str()) e->m_strFileName = destination;
}

}  // namespace

// The names are taken by value as the published interface declares them: references would
// change the exported symbol.
int qevCopyFile(CString source, CString destination, int overwrite) {  // NOLINT(performance-unnecessary-value-param)
  if (destination.IsEmpty()) return 0;
  CFileStatus status;
  const bool present = CFile::GetStatus(destination, status) != FALSE;
  // Without the flag an existing destination refuses the copy before anything is opened;
  // with it a directory or a read-only file is never replaced.
  if (present && (overwrite == 0 || (status.m_attribute & (os::kAttrDirectory | os::kAttrReadOnly)) != 0)) {
    return 0;
  }

  CFile in;
  if (!in.Open(source, CFile::modeRead)) return 0;
  // One file under two names: a copy would replace it with itself, cutting its links.
  if (present && SameFile(in, destination)) {
    CloseQuietly(in);
    return 0;
  }

  const std::unique_ptr<char[]> buffer(new char[kBlockSize]);
  TemporaryFile temporary;
  CFile out;
  if (!temporary.Create(destination.str(), out)) {
    CloseQuietly(in);
    return 0;
  }
  try {
    // Up to the source's end of file: no length is taken beforehand, so a source of any
    // size, or one that changes while it is read, never makes the loop run past its end.
    for (UINT got; (got = in.Read(buffer.get(), kBlockSize)) != 0;) out.Write(buffer.get(), got);
    CloseQuietly(in);
    // A failed close of the copy may have lost what was written (a full disk reported
    // late): a write failure like any other, never a published copy.
    out.Close();
  } catch (CFileException* e) {
    in.Abort();
    out.Abort();
    RenameFailure(e, temporary, destination);
    throw;
  }

  const os::Result<os::Publication> published = os::publishFile(temporary.path(), destination.str(), overwrite != 0);
  if (!published || *published != os::Publication::Published) return 0;
  temporary.Published();
  return 1;
}

}  // namespace lindqar
