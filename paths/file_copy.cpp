// File copy: the content of one file into a new file, never over an existing one.
//
// The destination is created exclusively, so nothing that appears between a check and
// the create can be overwritten. With the overwrite flag the source is opened before the
// old destination is removed: a source that cannot be read destroys nothing. A read or
// write failure mid-copy removes the partial destination before the file exception goes
// on to the caller; a truncated file under the final name would pass for a good copy.
#include <lindqar/paths.h>

#include <memory>

namespace lindqar {
namespace {

// The transfer block; any size gives the same result. With the historical 10240 bytes a
// 256 MiB copy ran at 0.37x of cp (system calls dominate); from 256 KiB on it runs at cp's
// speed (0.98x to 1.06x over several runs of bench/copy_bench.cpp); larger blocks gain
// nothing.
constexpr UINT kBlockSize = 256u << 10;

// A failed close changes nothing in the result.
void CloseQuietly(CFile& file) {
  try {
    file.Close();
  } catch (CFileException* e) {
    e->Delete();
  }
}

}  // namespace

int qevCopyFile(CString source, CString destination, int overwrite) {
  CFileStatus status;
  // Without the flag an existing destination refuses the copy before anything is opened.
  if (overwrite == 0 && CFile::GetStatus(destination, status)) return 0;

  CFile in;
  if (!in.Open(source, CFile::modeRead)) return 0;
  // The result is not looked at: a destination still there makes the create below fail.
  if (overwrite != 0 && qevFileExists(destination)) qevDeleteFile(destination);

  const std::unique_ptr<char[]> buffer(new char[kBlockSize]);
  CFile out;
  if (!out.Open(destination, CFile::modeCreate | CFile::modeCreateNew | CFile::modeWrite)) {
    CloseQuietly(in);
    return 0;
  }
  try {
    // Up to the source's end of file: no length is taken beforehand, so a source of any
    // size, or one that changes while it is read, never makes the loop run past its end.
    for (UINT got; (got = in.Read(buffer.get(), kBlockSize)) != 0;) out.Write(buffer.get(), got);
  } catch (CFileException*) {
    in.Abort();
    out.Abort();
    qevDeleteFile(destination);
    throw;
  }
  CloseQuietly(in);
  CloseQuietly(out);
  return 1;
}

}  // namespace lindqar
