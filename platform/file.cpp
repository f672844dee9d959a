// SPDX-License-Identifier: MIT
// CFile: the stand-in platform file over the OS layer.
#include <lindqar/platform/file.h>

#include <climits>
#include <cstdint>

#include "os/os.h"

namespace os = lindqar::os;

IMPLEMENT_DYNAMIC(CFile, CObject)

// Emitted here so that the Windows DLL exports it: a host that binds it to a reference
// links against the DLL's copy of the constant. Redundant to the language (the member is
// inline), but without it mingw-w64 emits no copy in the DLL and exports none.
constexpr INT_PTR CFile::hFileNull;  // NOLINT(readability-redundant-declaration): see above

namespace {

os::Access AccessOf(UINT flags) {
  switch (flags & 0x3) {
    case CFile::modeWrite: return os::Access::Write;
    case CFile::modeReadWrite: return os::Access::ReadWrite;
    default: return os::Access::Read;
  }
}

os::Creation CreationOf(UINT flags) {
  if ((flags & CFile::modeCreate) == 0) return os::Creation::OpenExisting;
  if ((flags & CFile::modeCreateNew) != 0) return os::Creation::CreateNew;
  if ((flags & CFile::modeNoTruncate) != 0) return os::Creation::OpenAlways;
  return os::Creation::CreateAlways;
}

}  // namespace

CFile::CFile() : m_hFile(hFileNull) {}

CFile::CFile(const char* fileName, UINT openFlags) : m_hFile(hFileNull) {
  CFileException error;
  if (!Open(fileName, openFlags, &error)) {
    AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
  }
}

CFile::~CFile() { Abort(); }

BOOL CFile::Open(const char* fileName, UINT openFlags, CFileException* error) {
  Abort();
  const char* name = fileName != nullptr ? fileName : "";
  const os::Result<os::FileHandle> handle = os::openFile(name, AccessOf(openFlags), CreationOf(openFlags));
  if (!handle) {
    if (error != nullptr) {
      error->m_cause = CFileException::OsErrorToException(handle.error());
      error->m_lOsError = handle.error();
      error->m_strFileName = name;
    }
    return FALSE;
  }
  m_hFile = *handle;
  path_ = name;
  return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
  if (m_hFile == hFileNull) AfxThrowFileException(CFileException::invalidFile, -1, path_);
  if (count == 0) return 0;
  const os::Result<std::size_t> got = os::readFile(m_hFile, buffer, count);
  if (!got) CFileException::ThrowOsError(got.error(), path_);
  return static_cast<UINT>(*got);
}

void CFile::Write(const void* buffer, UINT count) {
  if (m_hFile == hFileNull) AfxThrowFileException(CFileException::invalidFile, -1, path_);
  if (count == 0) return;
  const os::Status written = os::writeFile(m_hFile, buffer, count);
  if (!written) CFileException::ThrowOsError(written.error(), path_);
}

ULONGLONG CFile::GetLength() const {
  if (m_hFile == hFileNull) AfxThrowFileException(CFileException::invalidFile, -1, path_);
  const os::Result<std::uint64_t> size = os::fileSize(m_hFile);
  if (!size) CFileException::ThrowOsError(size.error(), path_);
  return *size;
}

void CFile::Close() {
  if (m_hFile == hFileNull) return;
  const os::FileHandle handle = m_hFile;
  m_hFile = hFileNull;
  const os::Status closed = os::closeFile(handle);
  if (!closed) CFileException::ThrowOsError(closed.error(), path_);
}

void CFile::Abort() {
  if (m_hFile == hFileNull) return;
  // Abort reports nothing: a failed close is dropped on purpose.
  static_cast<void>(os::closeFile(m_hFile));
  m_hFile = hFileNull;
}

BOOL CFile::GetStatus(const char* fileName, CFileStatus& status) {
  if (fileName == nullptr || *fileName == '\0') return FALSE;
  const auto info = os::fileStatus(fileName);
  if (!info) return FALSE;
  status.m_size = info->size;
  status.m_attribute = static_cast<BYTE>(info->attributes & 0xFF);
  return TRUE;
}

void CFile::Remove(const char* fileName) {
  const char* name = fileName != nullptr ? fileName : "";
  const os::Status removed = os::removeFile(name);
  if (!removed) CFileException::ThrowOsError(removed.error(), name);
}
