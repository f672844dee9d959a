// CFile: the stand-in platform file over the OS layer.
#include <lindqar/platform.h>

#include <climits>

#include "os/os.h"

namespace os = lindqar::os;

IMPLEMENT_DYNAMIC(CFile, CObject)

// Emitted here so that the Windows DLL exports it: a host that binds it to a reference
// links against the DLL's copy of the constant.
constexpr INT_PTR CFile::hFileNull;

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
  long osError = 0;
  const os::FileHandle handle = os::openFile(name, AccessOf(openFlags), CreationOf(openFlags), osError);
  if (handle == os::kInvalidFile) {
    if (error != nullptr) {
      error->m_cause = CFileException::OsErrorToException(osError);
      error->m_lOsError = osError;
      error->m_strFileName = name;
    }
    return FALSE;
  }
  m_hFile = handle;
  path_ = name;
  return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
  if (m_hFile == hFileNull) AfxThrowFileException(CFileException::invalidFile, -1, path_);
  if (count == 0) return 0;
  std::size_t got = 0;
  long osError = 0;
  if (!os::readFile(m_hFile, buffer, count, got, osError)) CFileException::ThrowOsError(osError, path_);
  return static_cast<UINT>(got);
}

void CFile::Write(const void* buffer, UINT count) {
  if (m_hFile == hFileNull) AfxThrowFileException(CFileException::invalidFile, -1, path_);
  if (count == 0) return;
  long osError = 0;
  if (!os::writeFile(m_hFile, buffer, count, osError)) CFileException::ThrowOsError(osError, path_);
}

ULONGLONG CFile::GetLength() const {
  if (m_hFile == hFileNull) AfxThrowFileException(CFileException::invalidFile, -1, path_);
  long osError = 0;
  const auto size = os::fileSize(m_hFile, osError);
  if (!size) CFileException::ThrowOsError(osError, path_);
  return *size;
}

void CFile::Close() {
  if (m_hFile == hFileNull) return;
  const os::FileHandle handle = m_hFile;
  m_hFile = hFileNull;
  long osError = 0;
  if (!os::closeFile(handle, osError)) CFileException::ThrowOsError(osError, path_);
}

void CFile::Abort() {
  if (m_hFile == hFileNull) return;
  long ignored = 0;
  os::closeFile(m_hFile, ignored);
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
  long osError = 0;
  if (!os::removeFile(name, osError)) CFileException::ThrowOsError(osError, name);
}
