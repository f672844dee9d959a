// SPDX-License-Identifier: MIT
// File copy: the content of one file under a new name, published whole or not at all.
//
// The bytes go into a new file of the library's own in the destination's directory
// (os::createNewFile): on Linux a file without a name (O_TMPFILE), elsewhere one under a
// name from the system's random source that nobody can guess or block. Only when it is
// complete and finished does it take the destination's name (os::publishNewFile): without
// the overwrite flag by a step that fails when the name exists, with it by an atomic
// replace of a file or a link, never of a FIFO, socket or device. Until then an old
// destination stays whole; any failure removes the new file. A process killed mid-way
// leaves nothing on Linux, and elsewhere at most that one named file, which no later copy
// minds; never a partial file under the final name. Source and destination that are one
// file under two names (the same text, a hard or a symbolic link) are never touched. A
// read or write failure mid-copy goes on to the caller as the file exception it is.
//
// The copy is a new file and gets the attributes of one: a replaced file's mode is not
// carried over, since the copy's creator, not the old file's owner, decides who may use it.
#include <lindqar/paths.h>

#include <memory>
#include <string>
#include <utility>

#include "os/os.h"

namespace lindqar {
namespace {

// The transfer block; any size gives the same result. With the historical 10240 bytes a
// 256 MiB copy ran at 0.37x of cp (system calls dominate); from 256 KiB on it runs at cp's
// speed (0.98x to 1.06x over several runs of bench/copy_bench.cpp); larger blocks gain
// nothing.
constexpr UINT kBlockSize = 256u << 10;

// A failed close of the source changes nothing: everything was read.
void CloseQuietly(CFile& file) {
  try {
    file.Close();
  } catch (CFileException* e) {
    e->Delete();
  }
}

// The copy being written: a new file that takes the destination's name only when
// complete. Whatever way the copy ends without that (a refusal, a failure, an exception),
// what was written is removed.
class UnpublishedCopy {
 public:
  explicit UnpublishedCopy(const CString& destination) : destination_(destination) {}
  ~UnpublishedCopy() { static_cast<void>(os::discardNewFile(file_)); }
  UnpublishedCopy(const UnpublishedCopy&) = delete;
  UnpublishedCopy& operator=(const UnpublishedCopy&) = delete;

  // Makes the new file in the destination's directory; false when none can be made there
  // (or the destination is a FIFO, socket or device, which is never replaced).
  bool Create() {
    os::Result<os::NewFile> made = os::createNewFile(destination_.str());
    if (!made) return false;
    file_ = std::move(*made);
    return true;
  }

  // Writes all of `buffer`; a failure throws the file exception, named for the
  // destination the caller asked for.
  void Write(const void* buffer, UINT count) {
    const os::Status written = os::writeFile(file_.file, buffer, count);
    if (!written) CFileException::ThrowOsError(written.error(), destination_);
  }

  // Ends the writing. A failure here may have lost what was written (a full disk reported
  // only at the close): thrown as a write failure, and the copy is never published.
  void Finish() {
    const os::Status finished = os::finishNewFile(file_);
    if (!finished) CFileException::ThrowOsError(finished.error(), destination_);
  }

  // Gives the finished copy the destination's name: false when it keeps none (the name is
  // taken and `replace` is clear, or holds no file, or the system refused).
  bool TakeDestinationName(bool replace) {
    const os::Result<os::Publication> published = os::publishNewFile(file_, replace);
    return published && *published == os::Publication::Published;
  }

 private:
  const CString& destination_;
  os::NewFile file_;
};

// True when `destination` names the file open in `source`, under any name; also true when
// that cannot be told, so that nothing is risked.
bool SameFile(const CFile& source, const CString& destination) {
  const os::Result<os::FileIdentity> read = os::fileIdentity(source.m_hFile);
  const os::Result<os::FileIdentity> written = os::entryIdentity(destination.str());
  return !read || !written || *read == *written;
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
  UnpublishedCopy copy(destination);
  if (!copy.Create()) {
    CloseQuietly(in);
    return 0;
  }
  // Up to the source's end of file: no length is taken beforehand, so a source of any size,
  // or one that changes while it is read, never makes the loop run past its end. An
  // exception leaves with the source closed (CFile's destructor) and the copy removed.
  for (UINT got; (got = in.Read(buffer.get(), kBlockSize)) != 0;) copy.Write(buffer.get(), got);
  CloseQuietly(in);
  copy.Finish();
  return copy.TakeDestinationName(overwrite != 0) ? 1 : 0;
}

}  // namespace lindqar
